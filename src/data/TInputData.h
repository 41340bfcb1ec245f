#pragma once
#include <QString>

// The design inputs of the latest recalculation.
struct TInputData {
    QString Province;
    QString City;
    double A_重现期 = 0;        // return period P, years
    double A_降雨历时 = 0;      // rainfall duration t, minutes
    double A_流量校正系数 = 0;  // flow correction coefficient k
    double A_汇水面积 = 0;      // catchment area F, m²
    double A_综合径流系数 = 0;  // composite runoff coefficient ψ
};
