#!/usr/bin/env python3
# Writes written_by_python.vyps as another program might: ElementTree's quoting
# turned to single quotes, CRLF line ends, attributes in another order and
# numbers in other forms. The project file tests open it and compare it with the
# same project written by the engine.
import os

here = os.path.dirname(os.path.abspath(__file__))
lines = [
    "<?xml version='1.0' encoding='UTF-8'?>",
    "<Project  nombreFont='\u30e1\u30a4\u30ea\u30aa' dir='1' begin='2' nombre='true'",
    "   width='21.0' height='29.80' unitx='1' unity='1' dpi='300.0' type='1'",
    "   nombrePos='1' nombreSize='10.50' nombreAdjustX='0' nombreAdjustY='0'",
    "   nombreEdgeEnabled='false' nombreEdgePixel='2'>",
    "\t<Page filename='' spread='false' nombrePos='-1' nombreAdjustX='0' nombreAdjustY='0' nombreDisabled='false'/>",
    "\t<Page nombreDisabled='false' spread='true' filename=''></Page>",
    "\t<Page filename='' nombreAdjustY='-6'/>",
    "\t<!-- the last page carries no number -->",
    "\t<Page filename='' nombreDisabled='true' />",
    "</Project>",
]
with open(os.path.join(here, "written_by_python.vyps"), "wb") as f:
    f.write("\r\n".join(lines).encode("utf-8") + b"\r\n")
