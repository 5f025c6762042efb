"""JSON text in the engine's saved form: objects one member a line, short lists of plain values
on one line, two-space indents (engine/storage/JsonText)."""
import json


def format_json(value):
    return _write(value, 0) + "\n"


def _write(v, indent):
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(v, dict):
        if not v:
            return "{}"
        members = [inner + json.dumps(k) + ": " + _write(x, indent + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(members) + "\n" + pad + "}"
    if isinstance(v, list):
        plain = all(not isinstance(e, (dict, list)) for e in v)
        if not v or (plain and len(v) <= 8):
            return "[" + ", ".join(json.dumps(e) for e in v) + "]"
        return "[\n" + ",\n".join(inner + _write(e, indent + 1) for e in v) + "\n" + pad + "]"
    return json.dumps(v)
