#!/usr/bin/env python3
"""Prints the counts of the shipped formula data (data/storm, data/autocity, data/substorm):
provinces, cities and zones, formulas, table rows; formulas verified against the official
text versus transcribed from compilations.

    python3 tools/dataset/counts.py [--repo DIR]"""
import argparse
import glob
import os

OFFICIAL = ("《深圳市分流域暴雨强度公式及查算图表（2024版）》", "《广州市暴雨强度公式编制与设计暴雨雨型研究技术报告（简本）》")
SECONDARY_MARK = "（据公开汇编转录，未与原文核对）"
UNCHECKED_OFFICIAL = "未与PDF原文核对"


def rows(folder):
    out = []
    for path in sorted(glob.glob(os.path.join(folder, "*.tsv"))):
        header = None
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line.strip() or line.startswith("#"):
                    continue
                fields = line.split("\t")
                if header is None:
                    header = fields
                else:
                    out.append(dict(zip(header, fields)))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repo", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    data = os.path.join(ap.parse_args().repo, "data")
    storm, auto, sub = rows(os.path.join(data, "storm")), rows(os.path.join(data, "autocity")), rows(os.path.join(data, "substorm"))
    provinces = sorted({r["province"] for r in storm})
    cities = sorted({(r["province"], r["city"]) for r in storm})
    official = [r for r in storm if r["source"].startswith(OFFICIAL) and UNCHECKED_OFFICIAL not in r["source"]]
    # the report prints no values for the long durations and none for the total formulas:
    # those are read from the official text and only cross-checked against its other formulas
    cross = [r for r in official if "长历时" in r["title"] or "总公式" in r["title"]]
    verified = [r for r in official if r not in cross]
    reconstructed = [r for r in storm if r["source"].startswith(OFFICIAL) and UNCHECKED_OFFICIAL in r["source"]]
    transcribed = [r for r in storm if r["source"].endswith(SECONDARY_MARK)]
    print("provinces: %d" % len(provinces))
    print("cities and zones: %d (automatic: %d, of which table look-up: %d)"
          % (len(cities), len(auto), sum(1 for a in auto if a["calc_type"] == "3")))
    print("formulas (storm rows): %d" % len(storm))
    print("  from the official texts, checked against values the text prints: %d" % len(verified))
    print("  from the official texts, cross-checked against the text's other formulas only: %d" % len(cross))
    print("  from the official texts, digits reconstructed from a garbled extraction: %d" % len(reconstructed))
    print("  transcribed from compilations, not checked against the original: %d" % len(transcribed))
    print("table rows (substorm): %d" % len(sub))
    other = len(storm) - len(official) - len(reconstructed) - len(transcribed)
    if other:
        print("rows of no known provenance: %d" % other)


if __name__ == "__main__":
    main()
