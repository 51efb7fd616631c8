"""Prints the text of the PDF on standard input as pypdf, a library that many programs extract text with, finds it:
each page's text, with a line break where pypdf ends a line, and a form feed after each page.

    python3 text.py < document.pdf
"""

import io
import sys

from pypdf import PdfReader

for page in PdfReader(io.BytesIO(sys.stdin.buffer.read())).pages:
    sys.stdout.write(page.extract_text() + "\f")
