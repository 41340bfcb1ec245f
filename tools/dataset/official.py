"""Readers for the two official documents whose full text we hold.

Every number returned here is read from the document's own text, never typed by hand; each
reader checks the shape of what it read (all return periods present, every minute of the
look-up tables present once) and raises ValueError when the text does not look as expected.
"""
import re

SZ_PAGE_TITLE = "深圳市分流域暴雨强度公式及查算图表"
GZ_PAGE_TITLE = "广州市暴雨强度公式编制与设计暴雨雨型研究技术报告（简本）"
SINGLE_PS = [1, 2, 3, 5, 10, 20, 30, 50, 100]
NUM = r"-?\d+(?:\.\d+)?"


def _lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f]


def _find(lines, pattern, start=0):
    rx = re.compile(pattern)
    for i in range(start, len(lines)):
        if rx.search(lines[i]):
            return i
    raise ValueError("not found: " + pattern)


def _interval_param(text):
    """'0.934 -0.004Ln(P - 0.099)' -> (p1, p2, p3) as printed decimal strings (p2 with sign)."""
    m = re.fullmatch(r"\s*(" + NUM + r")\s*([+-])\s*(\d+(?:\.\d+)?)\s*Ln\(P\s*-\s*(" + NUM + r")\)\s*", text)
    if not m:
        raise ValueError("interval parameter not understood: " + text)
    p1, sign, p2, p3 = m.groups()
    return p1, sign + p2, p3


def _read_interval_table(lines, start):
    """Reads the six parameter lines of a return-period interval table starting at `start`
    (the table's caption line). Returns {label: {'A':(..), 'b':(..), 'n':(..), 'range':(lo, hi)}}
    keyed by the interval label as printed (Ⅰ/Ⅱ/Ⅲ written with Latin letters in the text)."""
    out = {}
    i = start + 1
    current = None
    while len(out) < 2 or any(len(v) < 4 for v in out.values()):
        line = lines[i].strip()
        i += 1
        if i - start > 12:
            raise ValueError("interval table at line %d incomplete" % (start + 1))
        m = re.fullmatch(r"(\d+)—(\d+) (I|II|III)", line)
        if m:
            current = m.group(3)
            out[current] = {"range": (int(m.group(1)), int(m.group(2)))}
            continue
        m = re.fullmatch(r"([nbA]) (.*)", line)
        if m and current:
            out[current][m.group(1)] = _interval_param(m.group(2))
    return out


# ---------------------------------------------------------------- Shenzhen 2024

SZ_ZONES = [
    # key, zone short name, single table, interval table, depth table, look-up table
    ("west", "西部", "表1", "表2", "表9", "附表 1"),
    ("central", "中部", "表3", "表4", "表10", "附表 2"),
    ("east", "东部", "表5", "表6", "表11", "附表 3"),
    ("shenshan", "深汕特别合作区", "表7", "表8", "表12", "附表 4"),
]


def read_shenzhen(path):
    lines = _lines(path)
    zones = {}
    for key, name, t_single, t_int, t_depth, t_lookup in SZ_ZONES:
        z = {"name": name, "tables": (t_single, t_int, t_depth, t_lookup)}
        # single-return-period formulas: "P＝1 12140.566/(t+33.494) 1.016"
        s = _find(lines, "^" + t_single + " ")
        z["caption_single"] = lines[s].strip()
        singles = {}
        for line in lines[s + 2:s + 2 + len(SINGLE_PS)]:
            m = re.fullmatch(r"P＝(\d+) (\d+\.\d+)/\(t\+(\d+\.\d+)\) (\d+\.\d+)", line.strip())
            if not m:
                raise ValueError("Shenzhen single formula not understood: " + line)
            singles[int(m.group(1))] = {"A": m.group(2), "b": m.group(3), "n": m.group(4)}
        if sorted(singles) != SINGLE_PS:
            raise ValueError("Shenzhen %s: return periods %s" % (name, sorted(singles)))
        z["single"] = singles
        s = _find(lines, "^" + t_int + " ")
        z["caption_interval"] = lines[s].strip()
        z["interval"] = _read_interval_table(lines, s)
        # depth table: header row of durations, then one row per P
        s = _find(lines, "^" + t_depth + " ")
        z["caption_depth"] = lines[s].strip()
        durations = [int(x) for x in lines[s + 3].split()]
        depth = {}
        for line in lines[s + 4:s + 12]:
            nums = line.split()
            depth[int(nums[0])] = dict(zip(durations, nums[1:]))
            if len(nums) != len(durations) + 1:
                raise ValueError("Shenzhen depth row not understood: " + line)
        z["depth"] = depth
        z["lookup"] = _read_shenzhen_lookup(lines, t_lookup)
        zones[key] = z
    zones_area = _read_shenzhen_areas(lines)
    for key in zones:
        zones[key]["area"] = zones_area[key]
    return zones


def _read_shenzhen_lookup(lines, caption):
    """附表: for each P a block of q values (L/(s·hm2)) for t = 1..180, seven (t, q) pairs a row."""
    start = _find(lines, "^" + caption + " ")
    end = len(lines)
    nxt = re.compile(r"^附表 \d ")
    for i in range(start + 1, len(lines)):
        if nxt.match(lines[i]):
            end = i
            break
    table = {}
    i = start
    while i < end:
        m = re.fullmatch(r"P=(\d+)\(年\) t：min； ?q：L/\(s·hm2）", lines[i].strip())
        i += 1
        if not m:
            continue
        p = int(m.group(1))
        if lines[i].split()[:2] != ["t", "q"]:
            raise ValueError("look-up header expected after line %d" % i)
        i += 1
        values = {}
        while i < end and re.fullmatch(r"(\d+ \d+\.\d+ ?)+", lines[i].strip()):
            nums = lines[i].split()
            for k in range(0, len(nums), 2):
                t = int(nums[k])
                if t in values:
                    raise ValueError("t=%d twice in %s P=%d" % (t, caption, p))
                values[t] = nums[k + 1]
            i += 1
        if sorted(values) != list(range(1, 181)):
            raise ValueError("%s P=%d: durations incomplete" % (caption, p))
        table[p] = values
    if sorted(table) != SINGLE_PS:
        raise ValueError("%s: return periods %s" % (caption, sorted(table)))
    return table


def _read_shenzhen_areas(lines):
    text = "".join(l.strip() for l in lines[:120] if l.strip() != SZ_PAGE_TITLE and not re.fullmatch(r"\d( \d)?", l.strip()))
    areas = {}
    for key, head in (("west", "西部流域和水系（"), ("central", "中部流域和水系（"), ("east", "东部流域和水系（")):
        m = re.search(head + r"([^）]*)）暴雨强度公式应用范围：([^。]*。)", text)
        if not m:
            raise ValueError("Shenzhen zoning of " + head)
        areas[key] = head + m.group(1) + "）：" + m.group(2)
    if "深汕特别合作区内气象站观测时间较短" not in text:
        raise ValueError("Shenzhen: Shenshan paragraph not found")
    areas["shenshan"] = "深汕特别合作区"  # the text names no streets for it: the whole area
    return areas


# ---------------------------------------------------------------- Guangzhou 2022

GZ_ZONES = [
    # key, short name, short single, short interval, long single, long interval, total-formula label
    ("central", "中心城区", "表4-1 ", "表 4-6 ", "表 5-1 ", "表 5-6 ", "广州市中心城区："),
    ("huadu", "花都", "表 4-2 ", "表 4-7 ", "表5-2 ", "表 5-7 ", "花都："),
    ("conghua", "从化", "表 4-3 ", "表 4-8 ", "表5-3 ", "表 5-8 ", "从化："),
    ("panyu", "番禺", "表 4-4 ", "表 4-9 ", "表5-4 ", "表 5-9 ", "番禺："),
    ("zengcheng", "增城", "表 4-5 ", "表 4-10 ", "表5-5 ", "表5-10 ", "增城："),
    ("huangpu", "黄埔", "表 7-1 ", "表 7-2 ", "3 黄埔区长历时单一", "表 7-4 ", None),
]
GZ_TABLE_NAMES = {  # the numbers the tables carry in the report (7-3's caption is cut in the text)
    "3 黄埔区长历时单一": "表7-3",
}
# Chicago hyetograph tables: their printed 降雨量 totals are the depths of the 60/120/180-min
# design storms for P = 1, 2, 3, 5, 10, 20, 30, 50, 100.
GZ_CHICAGO = {
    "central": ["表6-1 ", "表6-2 ", "表6-3 "],
    "huadu": ["表6-4 ", "表6-5 ", "表6-6 "],
    "conghua": ["表6-7 ", "表6-8 ", "表6-9 "],
    "panyu": ["表6-10 ", "表6-11 ", "表6-12 "],
    "zengcheng": ["表6-13 ", "表6-14 ", "表6-15 "],
    "huangpu": ["表7-5 ", "表7-6 ", "表7-7 "],
}


def _gz_table_name(caption_start, line):
    if caption_start in GZ_TABLE_NAMES:
        return GZ_TABLE_NAMES[caption_start]
    return re.match(r"表\s*(\d+-\d+)", line).group(0).replace(" ", "")


def _read_gz_single(lines, start):
    out = {}
    i = start + 2
    while len(out) < len(SINGLE_PS):
        m = re.fullmatch(r"P＝(\d+) (\d+(?:\.\d+)?) / \(t \+ (\d+\.\d+)\)", lines[i].strip())
        if not m:
            raise ValueError("Guangzhou single formula not understood at line %d: %s" % (i + 1, lines[i]))
        n = lines[i + 1].strip()
        if not re.fullmatch(r"\d\.\d+", n):
            raise ValueError("Guangzhou exponent not understood at line %d" % (i + 2))
        out[int(m.group(1))] = {"A": m.group(2), "b": m.group(3), "n": n}
        i += 2
    if sorted(out) != SINGLE_PS:
        raise ValueError("Guangzhou single formulas incomplete at line %d" % (start + 1))
    return out


def _read_gz_totals(lines, section_start, labels):
    """Total formulas printed as three clean lines: '<label> n', 'A ( 1 + C lgP)', '( b)q t'.
    A block whose digits the extraction ran together does not match and is left out."""
    totals = {}
    for key, label in labels:
        i = _find(lines, "^" + label, section_start)
        m1 = re.fullmatch(re.escape(label) + r" (\d\.\d+)", lines[i].strip())
        m2 = re.fullmatch(r"(\d+\.\d+) \( 1 \+ (\d\.\d+) lgP\)", lines[i + 1].strip())
        m3 = re.fullmatch(r"\( (\d+\.\d+)\)q t", lines[i + 2].strip())
        if m1 and m2 and m3:
            totals[key] = {"A": m2.group(1), "C": m2.group(2), "b": m3.group(1), "n": m1.group(1)}
    return totals


def _read_gz_areas(lines):
    start = _find(lines, r"^（1）广州市中心城区（一区）暴雨强度公式和设计暴雨雨型适用范围")
    end = _find(lines, r"^图 8-1 ", start)
    body = [l.strip() for l in lines[start:end]
            if l.strip() != GZ_PAGE_TITLE and not re.fullmatch(r"\d+", l.strip())]
    text = "".join(body)
    heads = [("central", "（1）广州市中心城区（一区）"), ("huadu", "（2）花都区（二区）"),
             ("panyu", "（3）番禺区（三区）"), ("zengcheng", "（4）增城区（四区）"),
             ("conghua", "（5）从化区（五区）"), ("huangpu", "（6）黄埔区（六区）")]
    areas = {}
    for k, (key, head) in enumerate(heads):
        a = text.index(head)
        b = text.index(heads[k + 1][1]) if k + 1 < len(heads) else len(text)
        chunk = text[a + len(head):b]
        chunk = chunk.replace("暴雨强度公式和设计暴雨雨型适用范围：", "", 1)
        areas[key] = head[3:] + "：" + chunk.replace(":", "：")
    return areas


def read_guangzhou(path):
    lines = _lines(path)
    body_start = _find(lines, r"^4．短历时暴雨强度公式推算$")
    zones = {}
    for key, name, s_single, s_int, l_single, l_int, _ in GZ_ZONES:
        z = {"name": name}
        i = _find(lines, "^" + re.escape(s_single), body_start)
        z["short_single"], z["t_short_single"] = _read_gz_single(lines, i), _gz_table_name(s_single, lines[i])
        i = _find(lines, "^" + re.escape(s_int), body_start)
        z["short_interval"], z["t_short_interval"] = _read_interval_table(lines, i), _gz_table_name(s_int, lines[i])
        i = _find(lines, "^" + re.escape(l_single), body_start)
        z["long_single"], z["t_long_single"] = _read_gz_single(lines, i), _gz_table_name(l_single, lines[i])
        i = _find(lines, "^" + re.escape(l_int), body_start)
        z["long_interval"], z["t_long_interval"] = _read_interval_table(lines, i), _gz_table_name(l_int, lines[i])
        chicago = {}
        for cap in GZ_CHICAGO[key]:
            i = _find(lines, "^" + re.escape(cap), body_start)
            duration = int(re.search(r"(\d+)\s*min", lines[i]).group(1))
            j = _find(lines, r"^降雨量$", i)
            nums = lines[j + 1].replace("（mm）", "").split()
            if len(nums) != len(SINGLE_PS):
                raise ValueError("Chicago total row at line %d" % (j + 2))
            chicago[duration] = {"table": cap.strip(), "depth": dict(zip(SINGLE_PS, nums))}
        z["chicago"] = chicago
        zones[key] = z
    # the conclusions repeat the short-duration tables: they must agree with the body
    concl = _find(lines, r"^9\. 结论及建议$")
    for key, name, s_single, s_int, *_ in GZ_ZONES:
        rep = {"central": ("9-1", "9-6"), "huadu": ("9-2", "9-7"), "conghua": ("9-3", "9-8"),
               "panyu": ("9-4", "9-9"), "zengcheng": ("9-5", "9-10"), "huangpu": ("9-11", "9-12")}[key]
        i = _find(lines, "^表 ?" + rep[0] + " ", concl)
        if _read_gz_single(lines, i) != zones[key]["short_single"]:
            raise ValueError("Guangzhou %s: conclusions differ from the body (single)" % name)
        i = _find(lines, "^表 ?" + rep[1] + " ", concl)
        if _read_interval_table(lines, i) != zones[key]["short_interval"]:
            raise ValueError("Guangzhou %s: conclusions differ from the body (interval)" % name)
    short_total_at = _find(lines, r"^使用近 40 年资料推算的总公式：", body_start)
    long_total_at = _find(lines, r"^5\.2 总公式", body_start)
    labels = [(k, lab) for k, *_rest, lab in GZ_ZONES if lab]
    totals_short = _read_gz_totals(lines, short_total_at, labels)
    totals_long = _read_gz_totals(lines, long_total_at, labels)
    hp_short_at = _find(lines, r"^7\.1\.1 短历时暴雨强度公式$", body_start)
    hp_long_at = _find(lines, r"^7\.1\.2 长历时暴雨强度公式$", body_start)
    for at, dest in ((hp_short_at, totals_short), (hp_long_at, totals_long)):
        i = _find(lines, r"^总公式：", at)
        got = _read_gz_totals(["X " + lines[i + 1].strip()] + lines[i + 2:i + 4], 0, [("huangpu", "X")])
        dest.update(got)
    for key in zones:
        zones[key]["total_short"] = totals_short.get(key)
        zones[key]["total_long"] = totals_long.get(key)
    areas = _read_gz_areas(lines)
    for key in zones:
        zones[key]["area"] = areas[key]
    return zones
