#!/usr/bin/env python3
"""Checks the text tables under strings/tables: key sets, placeholders and the texts' form.

Usage: check_text_tables.py TABLES_DIR [CULTURE ...]

Every table whose file is present is checked (or only the cultures named); a table whose file is
absent is skipped, since its culture falls back to English. Each problem is printed as
"<file>: <key>: <what is wrong>"; the exit status is 1 when there is any.
"""

import os
import re
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import text_tables  # noqa: E402

# Keys no translated table holds; "zh" holds all but the last six.
NOT_TRANSLATED = [
    "win_smash_hits", "win_hot", "win_direct_upload", "win_direct_image_uploader",
    "win_upload_image_to_profile", "win_choose_file_to_upload", "win_caption",
    "win_saved_stickers", "win_private_photos", "win_chlick_save_sticker",
    "win_want_to_apply_changes_question", "win_connect_with", "win_save_changes_question",
    "win_light", "win_canvas", "win_original_size", "win_search_templates", "win_overlays",
    "win_contact_us", "win_online_effects", "win_jitter_blur",
]
LACKS = {tag: set(NOT_TRANSLATED) for tag in
         ("bn", "de", "es", "fr", "hi", "hy", "it", "ja", "ko", "pl", "pt", "ru", "th", "tr", "vi")}
LACKS.update({tag: set(NOT_TRANSLATED) | {"win_lumiva_fonts"} for tag in ("ar", "id", "ur", "zh-Hans")})
LACKS["zh"] = set(NOT_TRANSLATED[-6:])
LACKS["en-us"] = set()
TRANSLATED = set(LACKS) - {"en-us"}

# Names every translated table keeps in English.
KEPT_IN_ENGLISH = ["effect_cross_processing", "effect_crisp", "effect_fattal1", "effect_fattal2",
                   "effect_holgaart1", "effect_holgaart2", "gen_free_to_edit"]

# The "en" table: how many keys of each family it holds, taken in catalogue order, passing over
# the keys it is known to lack; and the keys of one-key families it holds.
EN_FAMILY_COUNTS = {
    "error": 9, "blendmode": 6, "social": 5, "btn": 4, "drawing": 4, "button": 3, "empty": 2,
    "mode": 2, "sin": 2, "effect": 116, "gen": 59, "": 17, "profile": 11, "msg": 9, "txt": 7,
    "tool": 6, "pref": 6, "add": 3, "dialog": 3, "draw": 3, "title": 2, "collage": 1, "cubbet": 1,
}
EN_LACKS = {
    "effect_auto", "effect_blendmode_colorburn", "effect_blendmode_difference",
    "effect_blendmode_dissolve", "effect_blendmode_exclusion", "effect_blendmode_hardlight",
    "effect_blendmode_softlight", "effect_highlights", "effect_magic", "effect_param_clarity",
    "effect_param_horizontal", "effect_param_vertical", "effect_shadows", "effect_temp",
    "sepiasepia", "tools", "add_remix",
}
EN_SINGLE_KEYS = [
    "app_ver", "are_you_sure", "block_user_success", "brush_prop_strength", "category_text",
    "color_splash", "contest_submit_button_text", "gray_scale", "low_storage_message",
    "mask_category_border", "no_network", "option_normal", "post_success", "preview_report_abuse",
    "saved_to_sd", "say_something", "select_canvas_size", "show_cursor", "something_wrong",
    "storage_warning_message", "sure_want_to_delete", "tab_my_text", "thanks_for_reporting",
    "trending_artists", "unblock_user_success", "you_are_not_registered",
]
EN_KEY_COUNT = 307
EN_OWN_TEXTS = {"gen_cant_load_item": "Can't load the item, please reinstall the package"}

PLACEHOLDER = re.compile(r"%(?:[0-9]+\$)?s")
LINE_BREAKS = "\n\r\u0085\u2028\u2029"


def family(key):
    return key.split("_", 1)[0] if "_" in key else ""


def catalogue_order(keys):
    """The catalogue lists each family alphabetically, letter case aside."""
    return sorted(keys, key=lambda k: (k.lower(), k))


def en_keys(catalogue):
    keys = set(EN_SINGLE_KEYS)
    for fam, count in EN_FAMILY_COUNTS.items():
        members = [k for k in catalogue_order(catalogue) if family(k) == fam and k not in EN_LACKS]
        keys.update(members[:count])
    return keys


def expected_keys(tag, catalogue):
    if tag == "en":
        return en_keys(catalogue)
    return set(catalogue) - LACKS[tag]


def text_problems(key, text, english):
    if text == "":
        yield "the text is empty"
        return
    for ch in LINE_BREAKS:
        if ch in text and ch not in english:
            yield f"holds a line break ({ch!r}) that the English text lacks"
    if text != text.strip():
        yield "begins or ends with white space"
    found, wanted = Counter(PLACEHOLDER.findall(text)), Counter(PLACEHOLDER.findall(english))
    if found != wanted:
        yield (f"placeholders {sorted(found.elements())} differ from the English text's "
               f"{sorted(wanted.elements())}")
    if "%" in PLACEHOLDER.sub("", text):
        yield "holds a '%' outside the placeholders %s, %1$s, %2$s"


def check_table(tag, path, table, catalogue, raw):
    name = os.path.basename(path)
    problems = []
    unknown = [k for k in table if k not in catalogue]
    problems += [f"{name}: {k}: not a key of {text_tables.CATALOGUE_FILE}" for k in unknown]

    expected = expected_keys(tag, catalogue)
    problems += [f"{name}: {k}: missing; this table must hold it"
                 for k in catalogue_order(expected - set(table))]
    problems += [f"{name}: {k}: must not be in this table (its culture shows the English text)"
                 for k in catalogue_order((set(table) & set(catalogue)) - expected)]
    if len(table) != len(expected):
        problems.append(f"{name}: holds {len(table)} keys, expected {len(expected)}")

    for key, text in table.items():
        if key not in catalogue:
            continue
        english = catalogue[key]
        problems += [f"{name}: {key}: {p}" for p in text_problems(key, text, english)]
        if tag in TRANSLATED and key in KEPT_IN_ENGLISH and text != english:
            problems.append(f"{name}: {key}: must stay in English as {english!r}")
        if tag == "en" and text != EN_OWN_TEXTS.get(key, english):
            problems.append(f"{name}: {key}: must read {EN_OWN_TEXTS.get(key, english)!r}")

    order = [k for k in catalogue if k in table]
    if tag == "en-us" and order != sorted(order):
        problems.append(f"{name}: keys are not in ordinal order")
    elif [k for k in table if k in catalogue] != order:
        problems.append(f"{name}: keys are not in the order of {text_tables.CATALOGUE_FILE}")
    elif raw != text_tables.canonical_text(table):
        problems.append(f"{name}: not in the file layout of json.dump(table, f, "
                        "ensure_ascii=False, indent=1) with a final newline")
    return problems


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    tables_dir, only = argv[1], set(argv[2:])
    problems = [f"{n}: names no culture table" for n in text_tables.unknown_files(tables_dir)]
    try:
        catalogue = text_tables.load_table(os.path.join(tables_dir, text_tables.CATALOGUE_FILE))
    except (OSError, text_tables.TableError) as e:
        print(f"error: {e}", file=sys.stderr)
        return 1
    if len(en_keys(catalogue)) != EN_KEY_COUNT or not set(EN_OWN_TEXTS) <= en_keys(catalogue):
        problems.append(f"en.json: the key rule gives {len(en_keys(catalogue))} keys, "
                        f"expected {EN_KEY_COUNT}")

    checked = 0
    for culture in text_tables.CULTURES:
        if culture.file_name is None or (only and culture.tag not in only and
                                         culture.tag.lower() not in only):
            continue
        path = os.path.join(tables_dir, culture.file_name)
        if not os.path.exists(path):
            print(f"{culture.file_name}: absent, skipped (the culture shows English)")
            continue
        try:
            table = text_tables.load_table(path)
            with open(path, encoding="utf-8") as f:
                raw = f.read()
        except text_tables.TableError as e:
            problems.append(str(e))
            continue
        found = check_table(culture.tag, path, table, catalogue, raw)
        problems += found
        checked += 1
        if not found:
            print(f"{culture.file_name}: {len(table)} keys, ok")

    for p in problems:
        print(p)
    print(f"{checked} tables checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
