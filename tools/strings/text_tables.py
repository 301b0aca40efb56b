"""Reading the text tables under strings/tables, shared by the generator and the checker.

A table is one UTF-8 JSON object of key -> text. The English catalogue "en-us.json" holds every
key; the default table (empty culture tag) has no file of its own and is the catalogue itself.
A culture whose file is absent has an empty table.
"""

import json
import os
from dataclasses import dataclass

CATALOGUE_FILE = "en-us.json"


@dataclass(frozen=True)
class Culture:
    field: str  # the member that holds the table
    tag: str  # the culture tag as declared, letter case kept

    @property
    def file_name(self):
        """The table's file, or None for the default table, which is the catalogue."""
        return self.tag.lower() + ".json" if self.tag else None


# Registration order matters: "en" and "zh" must be registered after "en-us" and "zh-Hans",
# whose language parts they replace.
CULTURES = [
    Culture("Strings_ar", "ar"),
    Culture("Strings_bn", "bn"),
    Culture("Strings_de", "de"),
    Culture("Strings", ""),
    Culture("Strings_en_us", "en-us"),
    Culture("Strings_en", "en"),
    Culture("Strings_es", "es"),
    Culture("Strings_fr", "fr"),
    Culture("Strings_hi", "hi"),
    Culture("Strings_hy", "hy"),
    Culture("Strings_id", "id"),
    Culture("Strings_it", "it"),
    Culture("Strings_ja", "ja"),
    Culture("Strings_ko", "ko"),
    Culture("Strings_pl", "pl"),
    Culture("Strings_pt", "pt"),
    Culture("Strings_ru", "ru"),
    Culture("Strings_th", "th"),
    Culture("Strings_tr", "tr"),
    Culture("Strings_ur", "ur"),
    Culture("Strings_vi", "vi"),
    Culture("Strings_zh_hans", "zh-Hans"),
    Culture("Strings_zh", "zh"),
]


class TableError(Exception):
    """A table file that cannot be read as a table; the message names the file."""


def _reject_duplicates(pairs, path):
    table = {}
    for key, text in pairs:
        if key in table:
            raise TableError(f"{path}: key {key!r} appears twice")
        table[key] = text
    return table


def load_table(path):
    """The table in `path` as an ordered dict; raises TableError for anything but key -> text."""
    try:
        with open(path, encoding="utf-8") as f:
            table = json.load(f, object_pairs_hook=lambda pairs: _reject_duplicates(pairs, path))
    except UnicodeDecodeError as e:
        raise TableError(f"{path}: not UTF-8 ({e})") from e
    except json.JSONDecodeError as e:
        raise TableError(f"{path}: not valid JSON ({e})") from e
    if not isinstance(table, dict):
        raise TableError(f"{path}: expected one JSON object of key -> text")
    for key, text in table.items():
        if not isinstance(text, str):
            raise TableError(f"{path}: the value of {key!r} is not a text")
    return table


def canonical_text(table):
    """The file content a table is kept in, so that diffs stay line by line."""
    return json.dumps(table, ensure_ascii=False, indent=1) + "\n"


def unknown_files(tables_dir):
    """JSON files in the folder that name no culture table (a misspelt or wrongly cased name)."""
    known = {c.file_name for c in CULTURES if c.file_name}
    return sorted(n for n in os.listdir(tables_dir) if n.endswith(".json") and n not in known)


def load_all(tables_dir):
    """(catalogue, {culture tag: table or None when its file is absent})."""
    catalogue = load_table(os.path.join(tables_dir, CATALOGUE_FILE))
    tables = {}
    for culture in CULTURES:
        if culture.file_name is None:
            tables[culture.tag] = catalogue
            continue
        path = os.path.join(tables_dir, culture.file_name)
        tables[culture.tag] = load_table(path) if os.path.exists(path) else None
    return catalogue, tables
