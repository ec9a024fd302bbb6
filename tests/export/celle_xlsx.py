#!/usr/bin/python3
"""Reads a workbook as a spreadsheet's user would meet it, through openpyxl.

Prints every filled cell of its first sheet as JSON: its place, its kind ("numero", "data" or "testo"), its value
(a date as dd/mm/yyyy) and its number format. With a second file name, also writes a copy of the workbook with a
row of sums under the persons (F) and the amounts (P), for a spreadsheet program to work out.
Exits with 3 when openpyxl is missing."""
import datetime
import json
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(3)

libro = openpyxl.load_workbook(sys.argv[1])
foglio = libro.worksheets[0]
celle = []
for riga in foglio.iter_rows():
    for cella in riga:
        if cella.value is None:
            continue
        valore = cella.value
        if isinstance(valore, datetime.datetime):
            genere, valore = "data", valore.strftime("%d/%m/%Y")
        elif isinstance(valore, (int, float)):
            genere = "numero"
        else:
            genere = "testo"
        celle.append({"cella": cella.coordinate, "genere": genere, "valore": valore, "formato": cella.number_format})
print(json.dumps(celle, ensure_ascii=False))

if len(sys.argv) > 2:
    ultima = foglio.max_row
    foglio.cell(row=ultima + 1, column=6, value="=SUM(F2:F%d)" % ultima)
    foglio.cell(row=ultima + 1, column=16, value="=SUM(P2:P%d)" % ultima)
    libro.save(sys.argv[2])
