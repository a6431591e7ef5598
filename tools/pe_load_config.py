#!/usr/bin/env python3
"""Points a PE image's load-configuration directory at the structure the program defines.

GNU ld 2.40 fills the directory entry for the TLS structure (_tls_used) but not for the
load configuration (_load_config_used), and it has no option for the loader flags that MSVC
sets with /DEPENDENTLOADFLAG. The program therefore defines _load_config_used itself, in a
section of its own (.mfcfg), and this step, run after linking, writes that section's address
and the structure's own Size field into data directory 10, then recomputes the image
checksum. A linker that already filled the entry is left alone when it points at the same
place; any other entry is an error.

    pe_load_config.py IMAGE.exe

Only the standard library is used: the step runs in every cross build.
"""
import struct
import sys

SECTION = b".mfcfg"
LOAD_CONFIG = 10  # IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG
MAGIC_PE32, MAGIC_PE32_PLUS = 0x10B, 0x20B


def fail(message):
    sys.exit(f"pe_load_config: {message}")


def checksum(image, checksum_offset):
    """The PE image checksum: 16-bit one's-complement sum of the file, the checksum field
    counted as zero, folded to 16 bits, plus the file length."""
    data = bytearray(image)
    data[checksum_offset:checksum_offset + 4] = b"\0\0\0\0"
    if len(data) % 2:
        data.append(0)
    total = sum(struct.unpack(f"<{len(data) // 2}H", data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(image)) & 0xFFFFFFFF


def patch(path):
    with open(path, "rb") as f:
        image = bytearray(f.read())
    if image[:2] != b"MZ":
        fail(f"{path}: not an MZ image")
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        fail(f"{path}: no PE signature")
    coff = pe + 4
    sections, optional_size = struct.unpack_from("<H12xH", image, coff + 2)
    optional = coff + 20
    magic = struct.unpack_from("<H", image, optional)[0]
    if magic == MAGIC_PE32:
        directories = optional + 96
    elif magic == MAGIC_PE32_PLUS:
        directories = optional + 112
    else:
        fail(f"{path}: unknown optional header magic {magic:#x}")
    count = struct.unpack_from("<I", image, directories - 4)[0]
    if count <= LOAD_CONFIG:
        fail(f"{path}: only {count} data directories")

    table = optional + optional_size
    found = None
    for i in range(sections):
        name, virtual_size, rva, raw_size, raw_offset = struct.unpack_from(
            "<8sIIII", image, table + 40 * i)
        if name.rstrip(b"\0") == SECTION:
            found = (virtual_size, rva, raw_size, raw_offset)
    if found is None:
        fail(f"{path}: no {SECTION.decode()} section (is the load configuration linked in?)")
    virtual_size, rva, raw_size, raw_offset = found
    size = struct.unpack_from("<I", image, raw_offset)[0]
    if size < 0x40 or size > min(virtual_size, raw_size):
        fail(f"{path}: the structure's Size field ({size}) does not fit its section")

    entry = directories + 8 * LOAD_CONFIG
    current = struct.unpack_from("<II", image, entry)
    if current == (rva, size):
        return
    if current != (0, 0):
        fail(f"{path}: the load configuration entry is already set to {current}")
    struct.pack_into("<II", image, entry, rva, size)
    checksum_offset = optional + 64
    struct.pack_into("<I", image, checksum_offset, checksum(image, checksum_offset))
    with open(path, "r+b") as f:
        f.write(image)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: pe_load_config.py IMAGE.exe")
    patch(sys.argv[1])
