"""A small model of the program's arithmetic, used by the generator to check every shipped
parameter text before it is written: the expression evaluator (operators + - * / ^ and the
two-operand logarithm g, all left-associative, no unary minus, x/0 = 0, constants e = 2.71828
and ∏ = 3.1415926), the evaluation of a parameter written in P and T, and the calculation text
of a style-one formula. The C++ tests repeat the checks through the program itself."""
import math
import re

PRIORITY = {"+": 1, "-": 1, "*": 2, "/": 2, "^": 3, "g": 3}
CONSTS = {"∏": 3.1415926, "e": 2.71828}


def _to_postfix(text):
    out, stack, tok = [], [], ""
    for ch in text:
        if ch == " ":
            continue
        if ch not in PRIORITY and ch not in "()":
            tok += ch
            continue
        if tok:
            out.append(tok)
            tok = ""
        if ch == "(":
            stack.append(ch)
        elif ch == ")":
            while stack:
                x = stack.pop()
                if x == "(":
                    break
                out.append(x)
        else:
            if not stack:
                stack.append(ch)
                continue
            while True:
                x = stack.pop()
                if PRIORITY.get(x, 0) < PRIORITY[ch]:
                    stack.append(x)
                    stack.append(ch)
                    break
                out.append(x)
                if not stack:
                    stack.append(ch)
                    break
    if tok:
        out.append(tok)
    while stack:
        out.append(stack.pop())
    return out


def _operand(tok):
    if re.fullmatch(r"(\d+\.?\d*|\.\d+)([eE]\d+)?", tok):
        return float(tok)
    if tok in CONSTS:
        return CONSTS[tok]
    raise ValueError("无法识别的数值!")


def calc(text):
    if text == "":
        raise ValueError("无效的表达式")
    post = _to_postfix(text)
    if len(post) == 1:
        return _operand(post[0])
    stack, result = [], 0.0
    for tok in post:
        if len(tok) == 1 and tok in PRIORITY:
            if len(stack) < 2:
                raise ValueError("Unbalanced stack or queue operation")
            r, l = stack.pop(), stack.pop()
            if tok == "+":
                v = l + r
            elif tok == "-":
                v = l - r
            elif tok == "*":
                v = l * r
            elif tok == "/":
                v = 0.0 if r == 0 else l / r
            elif tok == "^":
                v = l ** r
            else:
                v = math.log2(r) / math.log2(l)
            if isinstance(v, complex) or math.isnan(v) or math.isinf(v):
                raise ValueError("arithmetic fault")
            stack.append(v)
            result = v
        else:
            stack.append(_operand(tok))
    return result


def number_text(x):
    """General format: 15 significant digits, trailing zeros dropped."""
    s = "%.15g" % x
    return s


def pattern5(x):
    """###0.##### : at most five decimals, rounded half up as the program does."""
    s = "%.5f" % x
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def evaluate_parameter(text, p, t):
    s = text.upper().replace("P", number_text(p)).replace("T", number_text(t))
    s = s.replace("LN", "*eg").replace("LG", "*10g")
    return pattern5(calc(s))


def mentions_pt(params):
    return any(re.search("[PpTt]", x or "") for x in params)


def intensity(row, p, t):
    """q in L/s·ha of a storm row, the way the program computes it."""
    a1, c, a1c, b, n = row["a1"], row["c"], row["a1c"], row["b"], row["n"]
    if mentions_pt([a1, c, a1c, b, n]):
        ev = lambda x: evaluate_parameter(x, p, t) if x.strip() else x
        a1, a1c, b, n = ev(a1), ev(a1c), ev(b), ev(n)
        c = c if c.strip() == "0" else ev(c)
    sb = b if b[:1] in "+-" else "+" + b
    typ = int(row["type"])
    log = "lg" if typ & 0x1000 else ("ln" if typ & 0x2000 else "")
    if typ & 0x200:
        expr = "(" + a1 + "+" + a1c + "*" + log + "P)/(t" + sb + ")^" + n
    elif c.strip() == "0":
        expr = a1 + "/(t" + sb + ")^" + n
    else:
        expr = a1 + "*(1+" + c + "*" + log + "P)/(t" + sb + ")^" + n
    expr = re.sub("lgP", "(10gP)", expr, flags=re.I)
    if "ln" in expr:
        raise ValueError("ln formulas are not shipped")
    expr = re.sub("[tT]", number_text(t), expr)
    expr = re.sub("[pP]", number_text(p), expr)
    v = calc(expr)
    unit = typ & 0x30
    if unit == 0x30:
        v = v / 0.006 / 60
    elif unit == 0x20:
        v = v / 0.006
    return v
