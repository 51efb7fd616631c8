// Prints the text of the PDF on standard input as pdf.js, the reader in web browsers, finds and copies it: the items of
// each page in their order, a line break where pdf.js ends a line, and a form feed after each page.
//
// node text.mjs < document.pdf

import { getDocument } from "pdfjs-dist/legacy/build/pdf.mjs";

const chunks = [];
for await (const chunk of process.stdin)
    chunks.push(chunk);
const document = await getDocument({ data: new Uint8Array(Buffer.concat(chunks)), verbosity: 0 }).promise;
let text = "";
for (let number = 1; number <= document.numPages; ++number) {
    const page = await document.getPage(number);
    for (const item of (await page.getTextContent()).items)
        text += item.str + (item.hasEOL ? "\n" : "");
    text += "\f";
}
process.stdout.write(text);
