#pragma once
#include <QMainWindow>

class TFormRozavOzad : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormRozavOzad(QWidget *parent = nullptr);
};
