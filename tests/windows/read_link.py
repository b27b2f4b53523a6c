#!/usr/bin/env python3
"""Reads a Windows shell link (.lnk) the way the Start menu follows it: prints the target's path (from
the link's item list, each folder's long name in Unicode), the working folder and the arguments, one a
line. Wine writes the link's other copy of the path in the code page only, which loses a name beyond
ASCII; the item list keeps it.

    read_link.py LINK
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def long_name(item):
    """The Unicode name a file or folder item keeps in its extension block, just before the block's
    offset at the item's end; its short name when it has none."""
    end = len(item) - 2
    if end > 4 and item[end - 2:end] == b"\0\0":
        text_end = end - 2
        start = text_end
        while start >= 2 and item[start - 2:start] != b"\0\0":
            start -= 2
        if start < text_end:
            return item[start:text_end].decode("utf-16-le")
    short = item[12:].split(b"\0", 1)[0]
    return short.decode("latin-1")


def target_of(id_list):
    """The path the item list names: the drive, then each folder and the file by its long name."""
    parts = []
    offset = 0
    while offset + 2 <= len(id_list):
        (size,) = struct.unpack_from("<H", id_list, offset)
        if size == 0:
            break
        item = id_list[offset + 2:offset + size]
        offset += size
        kind = item[0] & 0x70
        if kind == 0x20:  # a drive: "C:\"
            parts.append(item[1:].split(b"\0", 1)[0].decode("ascii").rstrip("\\"))
        elif kind == 0x30:  # a folder or a file
            parts.append(long_name(item))
    return "\\".join(parts)


def main():
    data = open(sys.argv[1], "rb").read()
    (flags,) = struct.unpack_from("<I", data, 0x14)
    offset = 0x4C
    target = ""
    if flags & HAS_ID_LIST:
        (size,) = struct.unpack_from("<H", data, offset)
        target = target_of(data[offset + 2:offset + 2 + size])
        offset += 2 + size
    if flags & HAS_LINK_INFO:
        (size,) = struct.unpack_from("<I", data, offset)
        offset += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON):
        if flags & flag:
            (count,) = struct.unpack_from("<H", data, offset)
            offset += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[offset:offset + count * width]
            offset += count * width
            text = raw.decode("utf-16-le" if width == 2 else "latin-1")
            strings[flag] = text.split("\0", 1)[0]
    print(target)
    print(strings.get(HAS_WORKING_DIR, ""))
    print(strings.get(HAS_ARGUMENTS, ""))


if __name__ == "__main__":
    main()
