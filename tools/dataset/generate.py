#!/usr/bin/env python3
"""Writes the shipped formula database's rows (data/storm, data/autocity, data/substorm) and the
printed values the dataset tests compare against (tests/dataset/printed_values.tsv) from the
reference files: the official texts of Shenzhen 2024 and Guangzhou 2022, the formula
compilation and the Chongqing district list.

    python3 tools/dataset/generate.py --sources /work/shared/data-sources --repo .

Nothing here types a coefficient by hand: every number is read from the reference files, and
every row is checked with a model of the program's arithmetic before it is written (the
official formulas against the documents' printed tables, every formula for a positive q that
falls with t and rises with P inside its stated range)."""
import argparse
import csv
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import evalmodel  # noqa: E402
import official  # noqa: E402
import secondary  # noqa: E402

TYPE_Q = 0x1111       # q, L/s·ha, style one, lg
TYPE_I_MIN = 0x1122   # i, mm/min, style one, lg
SUBSTORM_Q = 0x10     # look-up values in L/s·ha

SZ_TITLE = "《深圳市分流域暴雨强度公式及查算图表（2024版）》"
SZ_ISSUER = "深圳市气象局、深圳市规划和自然资源局、深圳市水务局，2024年12月"
GZ_TITLE = "《广州市暴雨强度公式编制与设计暴雨雨型研究技术报告（简本）》"
GZ_ISSUER = "广东省气候中心编制（广州市水务局、广州市气象局组织），2022年12月"
SECONDARY_MARK = "（据公开汇编转录，未与原文核对）"

STORM_COLUMNS = ["id", "province", "city", "type", "a1", "c", "a1c", "b", "n",
                 "area", "source", "title", "condition", "prior"]
ROMAN = {"I": "Ⅰ", "II": "Ⅱ", "III": "Ⅲ"}


def interval_text(p1, p2, p3, times167=False):
    """p1 + p2·ln(P − p3) as a parameter text the interval-variable evaluation computes:
    the coefficient is written straight before Ln (it becomes "p2*eg(...)"), a negative p3 is
    written as an addition, and a negative p1 goes to the end (there is no unary minus)."""
    sign, mag = p2[0], p2[1:]
    arg = "P+" + p3[1:] if p3.startswith("-") else "P-" + p3
    if p1.startswith("-"):
        if sign != "+":
            raise ValueError("both terms negative")
        body = "%sLn(%s)-%s" % (mag, arg, p1[1:])
    else:
        body = "%s%s%sLn(%s)" % (p1, sign, mag, arg)
    return "167*(%s)" % body if times167 else body


def storm_row(rid, province, city, typ, a1, c, b, n, area, source, title, condition, prior, a1c=""):
    for v in (province, city, a1, c, b, n, area, source, title, condition):
        if "\t" in v or "\n" in v:
            raise ValueError("field with a TAB or line break in row %d" % rid)
    return {"id": str(rid), "province": province, "city": city, "type": str(typ), "a1": a1, "c": c,
            "a1c": a1c, "b": b, "n": n, "area": area, "source": source, "title": title,
            "condition": condition, "prior": str(prior)}


# ------------------------------------------------------------------ official documents

def shenzhen_rows(zones):
    storm, auto, sub, printed = [], [], [], []
    for k, key in enumerate(["west", "central", "east", "shenshan"]):
        z = zones[key]
        city = "深圳-" + z["name"]
        t_single, t_int, t_depth, t_lookup = z["tables"]
        autocityid = k + 1
        base = 1000 + 20 * k
        prior = 0
        for p in official.SINGLE_PS:
            s = z["single"][p]
            prior += 1
            src = "%s，%s，%s（查算值见%s）" % (SZ_TITLE, SZ_ISSUER, z["caption_single"], t_lookup.replace(" ", ""))
            storm.append(storm_row(base + prior, "广东", city, TYPE_Q, s["A"], "0", s["b"], s["n"], z["area"], src,
                                   "P=%d年单一重现期" % p, "P=%d|T≥1|T≤180" % p, prior))
        for label, cond in (("I", "P≥1|P<10|T≥1|T≤180"), ("II", "P≥10|P≤100|T≥1|T≤180")):
            iv = z["interval"][label]
            lo, hi = iv["range"]
            prior += 1
            title = "区间公式%s(%d≤P%s%d)" % (ROMAN[label], lo, "<" if label == "I" else "≤", hi)
            storm.append(storm_row(base + prior, "广东", city, TYPE_Q, interval_text(*iv["A"], times167=True), "0",
                                   interval_text(*iv["b"]), interval_text(*iv["n"]), z["area"],
                                   "%s，%s，%s，q=167A/(t+b)^n" % (SZ_TITLE, SZ_ISSUER, z["caption_interval"]),
                                   title, cond, prior))
        auto.append({"autocityid": str(autocityid), "province": "广东", "city": city, "calc_type": "3"})
        for p in official.SINGLE_PS:
            for t in range(1, 181):
                sub.append({"autocityid": str(autocityid), "repeatyear": str(p), "stormtime": str(t),
                            "type": str(SUBSTORM_Q), "storm": z["lookup"][p][t]})
        for p, row in z["depth"].items():
            for t, v in row.items():
                printed.append({"province": "广东", "city": city, "kind": "depth", "P": str(p), "t": str(t),
                                "value": v, "table": t_depth})
    return storm, auto, sub, printed


def guangzhou_rows(zones):
    storm, auto, printed = [], [], []
    src_base = "%s，%s" % (GZ_TITLE, GZ_ISSUER)
    names = {"panyu": "番禺(含南沙)"}
    for k, key in enumerate(["central", "huadu", "conghua", "panyu", "zengcheng", "huangpu"]):
        z = zones[key]
        city = "广州-" + names.get(key, z["name"])
        base = 2000 + 30 * k
        prior = 0
        for part, t_cond, label in (("short", "T≥1|T≤180", "短历时"), ("long", "T>180|T≤1440", "长历时")):
            single, t_single = z[part + "_single"], z["t_%s_single" % part]
            for p in official.SINGLE_PS:
                s = single[p]
                prior += 1
                storm.append(storm_row(base + prior, "广东", city, TYPE_Q, s["A"], "0", s["b"], s["n"], z["area"],
                                       "%s，%s" % (src_base, t_single), "%sP=%d年单一重现期" % (label, p),
                                       "P=%d|%s" % (p, t_cond), prior))
            interval, t_int = z[part + "_interval"], z["t_%s_interval" % part]
            for lab in sorted(interval, key=lambda x: interval[x]["range"]):
                iv = interval[lab]
                lo, hi = iv["range"]
                first = lo == 1
                prior += 1
                cond = ("P≥1|P<10|" if first else "P≥10|P≤100|") + t_cond
                title = "%s区间公式%s(%d≤P%s%d)" % (label, ROMAN[lab], lo, "<" if first else "≤", hi)
                storm.append(storm_row(base + prior, "广东", city, TYPE_Q, interval_text(*iv["A"], times167=True), "0",
                                       interval_text(*iv["b"]), interval_text(*iv["n"]), z["area"],
                                       "%s，%s，q=167A/(t+b)^n" % (src_base, t_int), title, cond, prior))
        auto.append({"autocityid": str(5 + k), "province": "广东", "city": city, "calc_type": "2"})
        for duration, c in z["chicago"].items():
            for p, v in c["depth"].items():
                printed.append({"province": "广东", "city": city, "kind": "chicago", "P": str(p), "t": str(duration),
                                "value": v, "table": c["table"].replace(" ", "")})
    # the total formulas the text prints cleanly, in an entry of their own picked by hand
    prior = 0
    for key in ["central", "huadu", "conghua", "panyu", "zengcheng", "huangpu"]:
        z = zones[key]
        for part, label, where in (("short", "短历时", "§4.3/§7.1.1"), ("long", "长历时", "§5.2/§7.1.2")):
            tot = z["total_" + part]
            if not tot:
                continue
            prior += 1
            section = ("7.1.1" if part == "short" else "7.1.2") if key == "huangpu" else ("4.3" if part == "short" else "5.2")
            cond = "P≥2|P≤100|" + ("T≥1|T≤180" if part == "short" else "T>180|T≤1440")
            storm.append(storm_row(2200 + prior, "广东", "广州-总公式", TYPE_Q, tot["A"], tot["C"], tot["b"], tot["n"],
                                   z["area"], "%s，%s节总公式" % (src_base, section),
                                   "%s%s总公式" % (names.get(key, z["name"]), label), cond, prior))
    return storm, auto, printed


# ------------------------------------------------------------------ secondary compilation

def condition_from(row, use_p, use_t):
    items = []
    if use_p:
        if row["P最小值_年"]:
            items.append(("P>" if row["P下限开区间"] == "是" else "P≥") + row["P最小值_年"])
        if row["P最大值_年"]:
            items.append("P≤" + row["P最大值_年"])
    if use_t == "long":
        if row["历时最小值_min"] != "181":
            raise ValueError("long-duration lower bound expected 181")
        items.append("T>180")  # 181 min in whole minutes; no gap for a fractional t
        items.append("T≤" + row["历时最大值_min"])
    elif use_t:
        if row["历时最小值_min"] and use_t != "max":
            items.append(("T>" if row["历时下限开区间"] == "是" else "T≥") + row["历时最小值_min"])
        if row["历时最大值_min"]:
            items.append(("T<" if row["历时上限开区间"] == "是" else "T≤") + row["历时最大值_min"])
    return "|".join(items)


def secondary_source(row):
    parts = [row["来源标题"]]
    if row["版本"] and row["版本"] not in row["来源标题"]:
        parts.append(row["版本"])
    if row["发布日期"]:
        parts.append(row["发布日期"])
    if row["原文位置"]:
        parts.append(row["原文位置"])
    return "，".join(p.strip() for p in parts) + SECONDARY_MARK


def unit_type(unit):
    if unit == "mm/min":
        return TYPE_I_MIN
    if unit in ("L/(s·ha)", "L/(s·hm²)", "L/(s·hm2)"):
        return TYPE_Q
    raise ValueError("unit " + unit)


def secondary_rows(sources):
    with open(os.path.join(sources, "city-formulas-compilation.csv"), encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    by_id = {r["公式ID"]: r for r in rows}
    files, auto_cities = {}, {}
    rid = 3000
    priors = {}
    for fid, r in by_id.items():
        if r["城市"] in secondary.FROM_OFFICIAL_TEXT or fid.startswith("chongqing-"):
            continue
        if fid in secondary.LEFT_OUT:
            continue
        if fid not in secondary.ROWS:
            raise ValueError("compilation row %s has no decision" % fid)
    for fid, (stem, province, cities, title, use_p, use_t) in secondary.ROWS.items():
        r = by_id[fid]
        typ = unit_type(r["雨强单位"])
        b = r["b"]
        if r["计算规则"] == "b乘P的0.031次方":
            b = b + "*P^0.031"
        elif r["计算规则"]:
            raise ValueError("rule not handled: " + r["计算规则"])
        cond = condition_from(r, use_p, use_t)
        for city in (cities if isinstance(cities, list) else [cities]):
            rid += 1
            priors[city] = priors.get(city, 0) + 1
            files.setdefault(stem, []).append(storm_row(rid, province, city, typ, r["A"], r["C"], b, r["n"],
                                                        r["适用地域"], secondary_source(r), title, cond, priors[city]))
            if cond and city not in ("长春",):
                auto_cities[(province, city)] = stem
    # Chongqing districts
    with open(os.path.join(sources, "chongqing-districts-raincode.csv"), encoding="utf-8") as f:
        districts = list(csv.DictReader(f))
    rid = 4000
    for d in districts:
        name = d["区县"]
        city = secondary.CHONGQING_NAMES.get(name, name)
        rid += 1
        if name in secondary.CHONGQING_CENTRAL:
            r = by_id[secondary.CHONGQING_CENTRAL[name]]
            if (r["A"], r["b"], r["C"], r["n"]) != (d["A"], d["B"], d["C"], d["N"]) and \
                    [float(x) for x in (r["A"], r["b"], r["C"], r["n"])] != [float(x) for x in (d["A"], d["B"], d["C"], d["N"])]:
                raise ValueError("Chongqing %s: district list and compilation differ" % name)
            src = secondary_source(r)[:-len(SECONDARY_MARK)] + "；与重庆区县汇编表格一致" + SECONDARY_MARK
            files.setdefault("chongqing", []).append(storm_row(rid, "重庆", city, TYPE_Q, r["A"], r["C"], r["b"], r["n"],
                                                               r["适用地域"], src, r["分区名称"], "", 1))
        else:
            files.setdefault("chongqing", []).append(storm_row(rid, "重庆", city, TYPE_Q, d["A"], d["C"], d["B"], d["N"],
                                                               name, secondary.CHONGQING_SOURCE + SECONDARY_MARK,
                                                               name, "", 1))
    autos = {}
    aid = 100
    for (province, city), stem in auto_cities.items():
        aid += 1
        autos.setdefault(stem, []).append({"autocityid": str(aid), "province": province, "city": city, "calc_type": "2"})
    return files, autos


# ------------------------------------------------------------------ checks with the model

def parse_conditions(cond):
    lo_p, hi_p, lo_t, hi_t, fixed_p = 1.0, 100.0, 1.0, 180.0, None
    for item in filter(None, cond.split("|")):
        op, v = item[:2], float(item[2:])
        if op == "P=":
            fixed_p = v
        elif op[0] == "P":
            (lo_p, hi_p) = (v, hi_p) if op[1] in ">≥" else (lo_p, v)
        else:
            (lo_t, hi_t) = (v, hi_t) if op[1] in ">≥" else (lo_t, v)
    return fixed_p, lo_p, hi_p, lo_t, hi_t


# The published Guangzhou central-city short-duration interval formulas dip slightly with P at
# short durations just above P = 1 and P = 10 (b grows faster than A there; at most 1.4 %, at
# t = 1 min): a property of the printed coefficients, not of the transcription. Allowed for
# these two formulas: a dip below 2 %.
KNOWN_P_DIPS = {("广州-中心城区", "短历时区间公式Ⅱ(1≤P<10)"), ("广州-中心城区", "短历时区间公式Ⅲ(10≤P≤100)")}


def check_rows(storm):
    """Every row: a positive finite q in its range, falling with t and rising with P."""
    for r in storm:
        fixed, lo_p, hi_p, lo_t, hi_t = parse_conditions(r["condition"])
        ps = [fixed] if fixed is not None else [lo_p + (hi_p - lo_p) * f for f in (0, 0.01, 0.1, 0.5, 1)]
        ps = [p + 1e-6 if p == lo_p and ">" in r["condition"] and "P>" in r["condition"] else p for p in ps]
        ts = sorted({lo_t + (hi_t - lo_t) * f for f in (0, 0.001, 0.05, 0.3, 1)})
        ts = [t + 1e-3 if t == lo_t and ("T>%g" % lo_t) in r["condition"] else t for t in ts]
        ts = [t - 1e-3 if t == hi_t and ("T<%g" % hi_t) in r["condition"] else t for t in ts]
        prev_p = None
        for p in ps:
            qs = [evalmodel.intensity(r, p, t) for t in ts]
            if not all(q > 0 and math.isfinite(q) for q in qs):
                raise ValueError("row %s: q not positive at P=%g" % (r["id"], p))
            if any(b >= a for a, b in zip(qs, qs[1:])):
                raise ValueError("row %s: q does not fall with t at P=%g" % (r["id"], p))
            dips = [(a, b, t) for a, b, t in zip(prev_p or [], qs, ts) if b <= a]
            if (r["city"], r["title"]) in KNOWN_P_DIPS:
                dips = [(a, b, t) for a, b, t in dips if (a - b) / a >= 0.02]
            if prev_p is not None and dips:
                raise ValueError("row %s: q does not rise with P at P=%g" % (r["id"], p))
            prev_p = qs


def holds(cond, p, t):
    """The program's reading of a condition text: every item must hold."""
    ops = {"=": lambda x, v: x == v, ">": lambda x, v: x > v, "≥": lambda x, v: x >= v,
           "<": lambda x, v: x < v, "≤": lambda x, v: x <= v}
    for item in filter(None, cond.upper().split("|")):
        x = p if item[0] == "P" else t
        if not ops[item[1]](x, float(item[2:])):
            return False
    return True


def check_official(storm, sub, printed):
    by_city = {}
    for r in storm:
        by_city.setdefault(r["city"], []).append(r)
    worst = {}
    for pv in printed:
        p, t, v = float(pv["P"]), float(pv["t"]), float(pv["value"])
        for r in by_city[pv["city"]]:
            if not holds(r["condition"], p, t):
                continue
            fixed = parse_conditions(r["condition"])[0]
            depth = evalmodel.intensity(r, p, t) / 167 * t
            rel = abs(depth - v) / v
            key = (pv["kind"], "single" if fixed is not None else "interval")
            worst[key] = max(worst.get(key, 0), rel)
            # the document computed its depths from q rounded to three decimals, then rounded them
            if pv["kind"] == "depth" and fixed is not None and abs(depth - v) > 0.0005 + 0.0005 * t / 167 + 1e-9:
                raise ValueError("%s P=%g t=%g: %f against printed %s" % (pv["city"], p, t, depth, pv["value"]))
    autocity_city = {}
    for r in storm:
        if r["city"].startswith("深圳-"):
            autocity_city.setdefault(r["city"], r)
    zone_of = {str(i + 1): c for i, c in enumerate(["深圳-西部", "深圳-中部", "深圳-东部", "深圳-深汕特别合作区"])}
    worst_table = 0
    for s in sub:
        row = next(r for r in by_city[zone_of[s["autocityid"]]] if r["condition"].startswith("P=%s|" % s["repeatyear"]))
        q = evalmodel.intensity(row, float(s["repeatyear"]), float(s["stormtime"]))
        worst_table = max(worst_table, abs(q - float(s["storm"])))
    if worst_table > 0.0005 + 1e-9:
        raise ValueError("look-up table differs from the single formulas by %g" % worst_table)
    return worst, worst_table


# ------------------------------------------------------------------ independent transcriptions

YAML_ZONES = {"西部流域和水系": "深圳-西部", "中部流域和水系": "深圳-中部", "东部流域和水系": "深圳-东部",
              "深汕特别合作区": "深圳-深汕特别合作区", "中心城区": "广州-中心城区", "花都区": "广州-花都",
              "从化区": "广州-从化", "番禺区": "广州-番禺(含南沙)", "增城区": "广州-增城", "黄埔区": "广州-黄埔"}
CSV_ZONES = {"西部流域和水系": "深圳-西部", "中部流域和水系": "深圳-中部", "东部流域和水系": "深圳-东部",
             "深汕特别合作区": "深圳-深汕特别合作区", "中心城区": "广州-中心城区", "花都区": "广州-花都",
             "从化区": "广州-从化", "番禺区": "广州-番禺(含南沙)", "增城区": "广州-增城"}


def independent_values(sources):
    """The short-duration official formulas as two third parties transcribed them (the YAML
    libraries and the compilation's Shenzhen/Guangzhou rows): the tests compare the shipped
    formulas with them, so a digit changed in the shipped rows shows even where the documents
    print no table fine enough to reveal it."""
    import re
    out = []
    for name in ("shenzhen.yaml", "guangzhou.yaml"):
        zone, lo = None, None
        with open(os.path.join(sources, "yaml", name), encoding="utf-8") as f:
            for line in f:
                m = re.match(r"^  (\S+):\s*$", line)
                if m:
                    zone = YAML_ZONES.get(m.group(1))
                    continue
                if zone is None:
                    continue
                m = re.match(r"^\s+- p_range: \[(\d+), (\d+)\]", line)
                if m:
                    lo = m.group(1)
                    continue
                m = re.match(r"^\s+([Abn]): \[(-?[\d.]+), (-?[\d.]+), (-?[\d.]+)\]", line)
                if m and lo:
                    out.append({"source": "yaml/" + name, "city": zone, "kind": "interval", "P": lo,
                                "param": m.group(1), "p1": m.group(2), "p2": m.group(3), "p3": m.group(4)})
                    continue
                m = re.match(r"^\s+(\d+):\s+\{A: ([\d.]+),\s*b: ([\d.]+),\s*n: ([\d.]+)\}", line)
                if m:
                    for param, v in zip("Abn", m.groups()[1:]):
                        out.append({"source": "yaml/" + name, "city": zone, "kind": "single", "P": m.group(1),
                                    "param": param, "p1": v, "p2": "", "p3": ""})
    with open(os.path.join(sources, "city-formulas-compilation.csv"), encoding="utf-8") as f:
        for r in csv.DictReader(f):
            if r["城市"] in secondary.FROM_OFFICIAL_TEXT and r["P固定值_年"]:
                for param, key in (("A", "A"), ("b", "b"), ("n", "n")):
                    out.append({"source": "city-formulas-compilation.csv", "city": CSV_ZONES[r["分区名称"]],
                                "kind": "single", "P": r["P固定值_年"], "param": param, "p1": r[key], "p2": "", "p3": ""})
    if len({r["city"] for r in out}) != 10:
        raise ValueError("independent transcriptions: zones missing")
    return out


def write_tsv(path, columns, rows, comment):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for line in comment:
            f.write("# " + line + "\n")
        f.write("\t".join(columns) + "\n")
        for r in rows:
            f.write("\t".join(r[c] for c in columns) + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sources", default="/work/shared/data-sources")
    ap.add_argument("--repo", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = ap.parse_args()
    gen = "Generated by tools/dataset/generate.py from the reference files; do not edit by hand."
    sz = official.read_shenzhen(os.path.join(args.sources, "shenzhen-2024-official-text.txt"))
    gz = official.read_guangzhou(os.path.join(args.sources, "guangzhou-2022-official-text.txt"))
    sz_storm, sz_auto, sz_sub, sz_printed = shenzhen_rows(sz)
    gz_storm, gz_auto, gz_printed = guangzhou_rows(gz)
    sec_files, sec_autos = secondary_rows(args.sources)
    all_storm = sz_storm + gz_storm + [r for rows in sec_files.values() for r in rows]
    ids = [r["id"] for r in all_storm]
    if len(ids) != len(set(ids)):
        raise ValueError("duplicate ids")
    check_rows(all_storm)
    worst, worst_table = check_official(sz_storm + gz_storm, sz_sub, sz_printed + gz_printed)
    d = lambda *p: os.path.join(args.repo, *p)
    write_tsv(d("data", "storm", "guangdong-shenzhen.tsv"), STORM_COLUMNS, sz_storm,
              [gen, "Shenzhen 2024 official text: 表1-表8, four zones as cities of their own."])
    write_tsv(d("data", "storm", "guangdong-guangzhou-2022.tsv"), STORM_COLUMNS, gz_storm,
              [gen, "Guangzhou 2022 official text (简本): 表4-1..4-10, 5-1..5-10, 7-1..7-4 and the total formulas",
               "printed cleanly (§5.2, §7.1.2); the scrambled total-formula blocks are left out (data/NOTES.md)."])
    for stem, rows in sorted(sec_files.items()):
        write_tsv(d("data", "storm", stem + ".tsv"), STORM_COLUMNS, rows,
                  [gen, "Secondary: transcribed from public compilations, not checked against the official text."])
    ac = ["autocityid", "province", "city", "calc_type"]
    write_tsv(d("data", "autocity", "guangdong-shenzhen.tsv"), ac, sz_auto,
              [gen, "Look-up table first (附表1-4), then the first formula whose conditions hold."])
    write_tsv(d("data", "autocity", "guangdong-guangzhou-2022.tsv"), ac, gz_auto,
              [gen, "First formula whose conditions hold: single return periods first, interval formulas after."])
    for stem, rows in sorted(sec_autos.items()):
        write_tsv(d("data", "autocity", stem + ".tsv"), ac, rows,
                  [gen, "Chosen by conditions, so a P or t outside the stated range gets no formula."])
    write_tsv(d("data", "substorm", "guangdong-shenzhen.tsv"),
              ["autocityid", "repeatyear", "stormtime", "type", "storm"], sz_sub,
              [gen, "q in L/(s·hm2) of 附表1-4 (t = 1..180 min, P = 1..100 a); autocityid 1-4 as in autocity."])
    write_tsv(d("tests", "dataset", "printed_values.tsv"), ["province", "city", "kind", "P", "t", "value", "table"],
              sz_printed + gz_printed,
              [gen, "depth: 表9-12 (mm). chicago: the printed 降雨量 totals of the Chicago hyetograph tables (mm)."])
    write_tsv(d("tests", "dataset", "independent_values.tsv"),
              ["source", "city", "kind", "P", "param", "p1", "p2", "p3"], independent_values(args.sources),
              [gen, "Short-duration official coefficients as third parties transcribed them (single: value in p1;",
               "interval: p1 + p2*ln(P - p3), P the lower end of the interval; A in mm, times 167 for q)."])
    print("storm rows %d (official %d, secondary %d); substorm rows %d; printed values %d"
          % (len(all_storm), len(sz_storm) + len(gz_storm), len(all_storm) - len(sz_storm) - len(gz_storm),
             len(sz_sub), len(sz_printed) + len(gz_printed)))
    for k, v in sorted(worst.items()):
        print("largest relative difference %-22s %.4f%%" % ("/".join(k), 100 * v))
    print("largest difference of a single formula from 附表1-4: %.6f L/(s·hm2)" % worst_table)


if __name__ == "__main__":
    main()
