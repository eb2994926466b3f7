#!/usr/bin/env python3
"""Writes the fourteen character-width tables (*.ftb) of the PDF writer's base fonts.

The widths come from the Adobe font metric (AFM) files of Debian's fonts-urw-base35 package, whose
fonts are metric-compatible with the fourteen standard PDF fonts. The text fonts are laid out by byte
code in the Windows ANSI order (the order of /WinAnsiEncoding); Symbol and ZapfDingbats keep the codes
of their own built-in encodings.

Usage: make_width_tables.py [AFM folder] [output folder]
"""
import os
import sys

AFM_DIR = "/usr/share/fonts/type1/urw-base35"

FONTS = [
    ("courier", "NimbusMonoPS-Regular"),
    ("courierb", "NimbusMonoPS-Bold"),
    ("courieri", "NimbusMonoPS-Italic"),
    ("courierbi", "NimbusMonoPS-BoldItalic"),
    ("helvetica", "NimbusSans-Regular"),
    ("helveticab", "NimbusSans-Bold"),
    ("helveticai", "NimbusSans-Italic"),
    ("helveticabi", "NimbusSans-BoldItalic"),
    ("times", "NimbusRoman-Regular"),
    ("timesb", "NimbusRoman-Bold"),
    ("timesi", "NimbusRoman-Italic"),
    ("timesbi", "NimbusRoman-BoldItalic"),
    ("symbol", "StandardSymbolsPS"),
    ("zapfdingbats", "D050000L"),
]

ASCII_NAMES = (
    "space exclam quotedbl numbersign dollar percent ampersand quotesingle parenleft parenright "
    "asterisk plus comma hyphen period slash zero one two three four five six seven eight nine colon "
    "semicolon less equal greater question at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z "
    "bracketleft backslash bracketright asciicircum underscore grave a b c d e f g h i j k l m n o p "
    "q r s t u v w x y z braceleft bar braceright asciitilde"
).split()

HIGH_NAMES = (
    "Euro - quotesinglbase florin quotedblbase ellipsis dagger daggerdbl circumflex perthousand "
    "Scaron guilsinglleft OE - Zcaron - - quoteleft quoteright quotedblleft quotedblright bullet "
    "endash emdash tilde trademark scaron guilsinglright oe - zcaron Ydieresis space exclamdown cent "
    "sterling currency yen brokenbar section dieresis copyright ordfeminine guillemotleft logicalnot "
    "hyphen registered macron degree plusminus twosuperior threesuperior acute mu paragraph "
    "periodcentered cedilla onesuperior ordmasculine guillemotright onequarter onehalf threequarters "
    "questiondown Agrave Aacute Acircumflex Atilde Adieresis Aring AE Ccedilla Egrave Eacute "
    "Ecircumflex Edieresis Igrave Iacute Icircumflex Idieresis Eth Ntilde Ograve Oacute Ocircumflex "
    "Otilde Odieresis multiply Oslash Ugrave Uacute Ucircumflex Udieresis Yacute Thorn germandbls "
    "agrave aacute acircumflex atilde adieresis aring ae ccedilla egrave eacute ecircumflex edieresis "
    "igrave iacute icircumflex idieresis eth ntilde ograve oacute ocircumflex otilde odieresis divide "
    "oslash ugrave uacute ucircumflex udieresis yacute thorn ydieresis"
).split()


def win_ansi_names():
    """Glyph name of each byte code 0..255 in the Windows ANSI order; None where the code is unused."""
    names = [None] * 256
    for i, n in enumerate(ASCII_NAMES):
        names[32 + i] = n
    assert len(HIGH_NAMES) == 128, len(HIGH_NAMES)
    for i, n in enumerate(HIGH_NAMES):
        names[128 + i] = None if n == "-" else n
    # Unused codes from 127 up show as a bullet in PDF viewers, so they measure as one.
    for code in (127, 129, 141, 143, 144, 157):
        names[code] = "bullet"
    return names


def read_afm(path):
    by_name, by_code = {}, {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if not line.startswith("C "):
                continue
            fields = {}
            for part in line.split(";"):
                words = part.split()
                if len(words) >= 2:
                    fields[words[0]] = words[1]
            code, width, name = int(fields["C"]), int(round(float(fields["WX"]))), fields.get("N")
            if name:
                by_name.setdefault(name, width)
            if 0 <= code <= 255:
                by_code[code] = width
    return by_name, by_code


def key_for(code):
    ch = chr(code)
    if 32 <= code <= 126:
        if ch in "'\\":
            return "'\\" + ch + "'"
        return "'" + ch + "'"
    return "chr(%d)" % code


def main():
    afm_dir = sys.argv[1] if len(sys.argv) > 1 else AFM_DIR
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.abspath(__file__))
    ansi = win_ansi_names()
    for table, afm in FONTS:
        by_name, by_code = read_afm(os.path.join(afm_dir, afm + ".afm"))
        widths = []
        for code in range(256):
            if table in ("symbol", "zapfdingbats"):
                widths.append(by_code.get(code, 0))
            else:
                name = ansi[code]
                if name is not None and name not in by_name:
                    raise SystemExit("%s: no glyph %s" % (afm, name))
                widths.append(by_name[name] if name else 0)
        lines = ["%s=>%d," % (key_for(c), w) for c, w in enumerate(widths)]
        with open(os.path.join(out_dir, table + ".ftb"), "w", encoding="ascii", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
