"""Which rows of the secondary compilation are shipped, under which names, and why others are not.

The coefficients themselves are always read from the compilation files; this table only
decides naming, conditions and inclusion. Conditions come from the compilation's P and t
columns, except where the compilation's own remark says the bound is its tool's restriction
rather than the source's (use_p / use_t False); see data/NOTES.md.
"""

# file stem, province, city, title, use_p, use_t, calc (True: city chosen by conditions)
ROWS = {
    "nanjing-south-2024": ("jiangsu-nanjing", "江苏", "南京-江南区域", "江南区域", True, True),
    "nanjing-north-2024": ("jiangsu-nanjing", "江苏", "南京-江北区域", "江北区域", True, True),
    "changzhou-short-2025": ("jiangsu-changzhou", "江苏", "常州", "短历时(t≤180min)", False, "max"),
    "tianjin-1-2016": ("tianjin", "天津", "天津-I区", "I区", False, False),
    "tianjin-2-2016": ("tianjin", "天津", "天津-II区", "II区", False, False),
    "tianjin-3-2016": ("tianjin", "天津", "天津-III区", "III区", False, False),
    "tianjin-4-2016": ("tianjin", "天津", "天津-IV区", "IV区", False, False),
    "beijing-zone1-short-2016": ("beijing", "北京", "北京-第I区", "第I区 t≤5min", True, True),
    "beijing-zone1-long-2016": ("beijing", "北京", "北京-第I区", "第I区 t>5min", True, True),
    "beijing-zone2-short-2016": ("beijing", "北京", "北京-第II区", "第II区 t≤5min", True, True),
    "beijing-zone2-long-2016": ("beijing", "北京", "北京-第II区", "第II区 t>5min", True, True),
    "shanghai-all-2017": ("shanghai", "上海", "上海", "全市市域", False, False),
    "shijiazhuang-city-2014": ("hebei-shijiazhuang", "河北", "石家庄", "城区", False, True),
    "taiyuan-chengbei-2024": ("shanxi-taiyuan", "山西", "太原-中心城区", "中心城区 t<60min(城北式)", False, True),
    "taiyuan-chengnan-2024": ("shanxi-taiyuan", "山西", "太原-中心城区", "中心城区 t>60min(城南式)", False, True),
    "taiyuan-qingxu-2024": ("shanxi-taiyuan", "山西", "太原-清徐县", "清徐县", False, False),
    "taiyuan-yangqu-2024": ("shanxi-taiyuan", "山西", "太原-阳曲县", "阳曲县", False, False),
    "shenyang-city-2026": ("liaoning-shenyang", "辽宁", "沈阳-中心城区", "沈阳国家气象站(中心城区)", False, False),
    "shenyang-sujiatun-2026": ("liaoning-shenyang", "辽宁", "沈阳-苏家屯", "苏家屯国家气象站", False, False),
    "shenyang-shenbei-2026": ("liaoning-shenyang", "辽宁", "沈阳-沈北新区", "沈北新区国家气象站", False, False),
    "changchun-short-2025": ("jilin-changchun", "吉林", "长春", "短历时暴雨强度公式", True, True),
    "changchun-long-2025": ("jilin-changchun", "吉林", "长春", "长历时暴雨强度公式", True, True),
    "hangzhou-main-2020": ("zhejiang-hangzhou", "浙江", "杭州", "杭州主城区", False, False),
    "huhhot-city-2023": ("neimenggu-huhhot", "内蒙古", "呼和浩特", "市区(短历时)", False, False),
    "hefei-city-2022": ("anhui-hefei", "安徽", "合肥", "主城区", False, True),
    "nanchang-city-2017": ("jiangxi-nanchang", "江西", "南昌", "城市规划区", False, False),
    "jinan-city-2024": ("shandong-jinan", "山东", "济南", "主城区(短历时)", False, False),
    "zhengzhou-main-2023": ("henan-zhengzhou", "河南", "郑州-主城区", "主城区及周边", False, True),
    "zhengzhou-gongyi-2023": ("henan-zhengzhou", "河南", "郑州-巩义市", "巩义市", False, True),
    "zhengzhou-dengfeng-2023": ("henan-zhengzhou", "河南", "郑州-登封市", "登封市", False, True),
    "zhengzhou-xinmi-2023": ("henan-zhengzhou", "河南", "郑州-新密市", "新密市", False, True),
    "wuhan-city-2020": ("hubei-wuhan", "湖北", "武汉", "中心城区(征求意见稿)", True, True),
    "nanning-city-2024": ("guangxi-nanning", "广西", "南宁", "城区6区", True, True),
    "chengdu-short-z1z2-2026": ("sichuan-chengdu", "四川", ["成都-第1降雨分区", "成都-第2降雨分区"], "短历时(5≤t≤180min)", True, True),
    "chengdu-long-z1-2026": ("sichuan-chengdu", "四川", "成都-第1降雨分区", "长历时(180<t≤1440min)", True, "long"),
    "chengdu-long-z2-2026": ("sichuan-chengdu", "四川", "成都-第2降雨分区", "长历时(180<t≤1440min)", True, "long"),
    "chengdu-short-z3-2026": ("sichuan-chengdu", "四川", "成都-第3降雨分区", "短历时(5≤t≤180min)", True, True),
    "chengdu-long-z3-2026": ("sichuan-chengdu", "四川", "成都-第3降雨分区", "长历时(180<t≤1440min)", True, "long"),
    "xian-short-2026": ("shaanxi-xian", "陕西", "西安", "中心城区短历时", False, False),
    "xian-long-2026": ("shaanxi-xian", "陕西", "西安", "中心城区长历时", False, False),
    "lanzhou-city-2023": ("gansu-lanzhou", "甘肃", "兰州", "中心城区", False, False),
    "guiyang-city-2014": ("guizhou-guiyang", "贵州", "贵阳", "全市(b=9.35·P^0.031)", False, False),
    "ningbo-haishu-2023": ("zhejiang-ningbo", "浙江", "宁波-海曙鄞州江北", "海曙区/鄞州区/江北区", True, True),
    "ningbo-zhenhai-2023": ("zhejiang-ningbo", "浙江", "宁波-镇海区", "镇海区", True, True),
    "ningbo-beilun-2023": ("zhejiang-ningbo", "浙江", "宁波-北仑区", "北仑区", True, True),
    "ningbo-fenghua-2023": ("zhejiang-ningbo", "浙江", "宁波-奉化区", "奉化区", True, True),
    "xiamen-main-2021": ("fujian-xiamen", "福建", "厦门-主城区", "厦门主城区(征求意见稿)", False, True),
    "xiamen-tongan-2021": ("fujian-xiamen", "福建", "厦门-同安区", "同安区(征求意见稿)", False, True),
    "qingdao-city-2026": ("shandong-qingdao", "山东", "青岛", "青岛地区", False, False),
    "urumqi-city-2013": ("xinjiang-urumqi", "新疆", "乌鲁木齐", "中心城区", True, True),
    "yinchuan-city-2018": ("ningxia-yinchuan", "宁夏", "银川", "城区(论文成果)", True, True),
    "dalian-city-2015": ("liaoning-dalian", "辽宁", "大连", "中心城区", True, True),
}

# The compilation's own rows for the two cities whose official text we hold are not shipped
# from the compilation: the formulas come from the official text itself.
FROM_OFFICIAL_TEXT = ("深圳", "广州")

LEFT_OUT = {
    "changsha-short-2022": "C 与 n 同为 0.8185，汇编本身存疑，待与长住建发〔2023〕36号原文核对；与之分段使用的 P>10 年公式一并暂缓。",
    "changsha-highP-2022": "与 2≤P≤10 年公式分段使用；前者存疑暂缓，本式单独收录会使 P≤10 年无公式可用，一并暂缓。",
    "haikou-short-2025": "原文要求按 PE=1/[lnPM-ln(PM-1)] 做重现期修正，但汇编未说明公式中的 P 是 PE 还是 PM（修正的方向）；方向不明时表达不出可靠的公式，待与原文核对。",
    "haikou-long-2025": "同上（重现期修正方向不明）。",
    "kunming-city-2009": "期刊论文拟合成果（2009），汇编注明不代表现行官方 2015 版（昆气联发〔2015〕3号），不作设计之用。",
    "xining-city-2019": "期刊论文成果；汇编注明现行法定版本为宁政办〔2026〕14号，其系数未能取得，不收录已被取代的学术版。",
}

# The Chongqing district list: the central-city districts are shipped from the compilation's
# 2022 planning rows (the district list agrees with them); the rest from the district list.
CHONGQING_CENTRAL = {
    "渝中区": "chongqing-shapingba-2022", "大渡口区": "chongqing-shapingba-2022",
    "沙坪坝区": "chongqing-shapingba-2022", "九龙坡区": "chongqing-shapingba-2022",
    "北碚区南": "chongqing-shapingba-2022",
    "南岸区": "chongqing-banan-2022", "巴南区": "chongqing-banan-2022",
    "江北区": "chongqing-yubei-2022", "渝北区": "chongqing-yubei-2022", "北碚区北": "chongqing-yubei-2022",
}
CHONGQING_NAMES = {"北碚区北": "北碚区-嘉陵江以北", "北碚区南": "北碚区-嘉陵江以南"}
CHONGQING_SOURCE = ("《关于发布重庆市暴雨强度修订公式及设计暴雨雨型的通知》（渝建〔2017〕443号），"
                    "据个人汇编表格 raincode.xlsx（maoyu92/Chicago_rain_pattern）所引")

# Superseded formulas of the "classic" compilation (yaml/classic.yaml): never shipped.
CLASSIC_LEFT_OUT = ["北京市", "南宁市", "海口市"]
