#!/usr/bin/python3
"""What one item costs when a package is read: the peak resident memory of `tessary info` on
packages of N and 2N empty paragraphs, empty slides and chart points, and the cost of one item as
the difference of the two peaks over N.

usage: bench/item_memory_bench.py [--kinds K,...] [--paragraphs N] [--slides N] [--points N]
                                  [--command info|convert|render] [--keep DIR]

Builds the Release program (build/release) and writes, with zipfile alone:
- paragraphs: a word-processing package whose body is N empty paragraphs (`<w:p/>`), 100,000 by
  default;
- slides: a presentation of N empty slides (an empty shape tree and a relationships part each)
  over the master, layout and theme of tests/fixtures/pptx/inherit_deck.pptx, 2,000 by default;
- points: a workbook whose one sheet holds a line chart of 4 series of N/4 values (N = 100,000 by
  default), the values and their numeric categories in the chart part's caches, the sheet without
  cells, so that what is measured is the chart's reading.
Each is read by `tessary info` (or convert to the same format, or render for the chart) and its
peak resident memory taken from wait4; each row prints both peaks and the cost of one item. The
program's start-up is in both peaks and falls out of the difference. Not run by CI.
"""
import argparse, os, resource, shutil, subprocess, sys, tempfile, zipfile

from convert_bench import build_tessary

HERE = os.path.dirname(os.path.abspath(__file__))
DECK = os.path.join(HERE, '..', 'tests', 'fixtures', 'pptx', 'inherit_deck.pptx')
PACKAGE_RELS = 'http://schemas.openxmlformats.org/package/2006/relationships'
OFFICE_RELS = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
CT = 'application/vnd.openxmlformats-officedocument.'


def write_paragraphs(path, count):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml',
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/word/document.xml" ContentType="%swordprocessingml.document.main+xml"/>'
                   '</Types>' % CT)
        z.writestr('_rels/.rels', '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                                  'Target="word/document.xml"/></Relationships>' % (PACKAGE_RELS, OFFICE_RELS))
        z.writestr('word/document.xml',
                   '<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
                   + '<w:p/>' * count + '</w:body></w:document>')


def write_slides(path, count):
    """N empty slides over the fixture deck's master, layout and theme."""
    with zipfile.ZipFile(DECK) as deck:
        kept = {name: deck.read(name) for name in deck.namelist()
                if not name.startswith('ppt/slides/') and name not in
                ('[Content_Types].xml', 'ppt/presentation.xml', 'ppt/_rels/presentation.xml.rels')}
        slide_rels = deck.read('ppt/slides/_rels/slide1.xml.rels')
    slide = ('<p:sld xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
             'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" xmlns:r="%s"><p:cSld><p:spTree>'
             '<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>'
             '</p:spTree></p:cSld></p:sld>' % OFFICE_RELS)
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml',
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/ppt/presentation.xml" ContentType="%spresentationml.presentation.main+xml"/>'
                   '<Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="%spresentationml.slideMaster+xml"/>'
                   '<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="%spresentationml.slideLayout+xml"/>'
                   '<Override PartName="/ppt/theme/theme1.xml" ContentType="%stheme+xml"/>%s</Types>'
                   % (CT, CT, CT, CT, ''.join('<Override PartName="/ppt/slides/slide%d.xml" '
                                              'ContentType="%spresentationml.slide+xml"/>' % (i + 1, CT)
                                              for i in range(count))))
        for name, data in kept.items():
            z.writestr(name, data)
        z.writestr('ppt/presentation.xml',
                   '<p:presentation xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
                   'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" xmlns:r="%s">'
                   '<p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>'
                   '<p:sldIdLst>%s</p:sldIdLst><p:sldSz cx="9144000" cy="6858000"/>'
                   '<p:notesSz cx="6858000" cy="9144000"/></p:presentation>'
                   % (OFFICE_RELS, ''.join('<p:sldId id="%d" r:id="rId%d"/>' % (256 + i, 3 + i) for i in range(count))))
        z.writestr('ppt/_rels/presentation.xml.rels',
                   '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/slideMaster" '
                   'Target="slideMasters/slideMaster1.xml"/><Relationship Id="rId2" Type="%s/theme" '
                   'Target="theme/theme1.xml"/>%s</Relationships>'
                   % (PACKAGE_RELS, OFFICE_RELS, OFFICE_RELS,
                      ''.join('<Relationship Id="rId%d" Type="%s/slide" Target="slides/slide%d.xml"/>'
                              % (3 + i, OFFICE_RELS, i + 1) for i in range(count))))
        for i in range(count):
            z.writestr('ppt/slides/slide%d.xml' % (i + 1), slide)
            z.writestr('ppt/slides/_rels/slide%d.xml.rels' % (i + 1), slide_rels)


def chart_part(series, per_series):
    """A line chart's part: `series` series of `per_series` values, each with numeric categories,
    every value in the caches."""
    def cache(kind, values):
        return ('<c:%s><c:f>Data!$A$1:$A$%d</c:f><c:numCache><c:formatCode>General</c:formatCode>'
                '<c:ptCount val="%d"/>%s</c:numCache></c:%s>'
                % ('numRef', per_series, per_series,
                   ''.join('<c:pt idx="%d"><c:v>%s</c:v></c:pt>' % (i, v) for i, v in enumerate(values)), 'numRef'))
    sers = []
    for s in range(series):
        values = [((c * (7 + s)) % 97) + s for c in range(per_series)]
        sers.append('<c:ser><c:idx val="%d"/><c:order val="%d"/><c:marker><c:symbol val="none"/></c:marker>'
                    '<c:cat>%s</c:cat><c:val>%s</c:val><c:smooth val="0"/></c:ser>'
                    % (s, s, cache('cat', range(per_series)), cache('val', values)))
    return ('<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
            'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="%s"><c:chart>'
            '<c:autoTitleDeleted val="1"/><c:plotArea><c:layout/><c:lineChart><c:grouping val="standard"/>'
            '<c:varyColors val="0"/>%s<c:marker val="1"/><c:axId val="10"/><c:axId val="20"/></c:lineChart>'
            '<c:catAx><c:axId val="10"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
            '<c:axPos val="b"/><c:crossAx val="20"/></c:catAx><c:valAx><c:axId val="20"/><c:scaling>'
            '<c:orientation val="minMax"/></c:scaling><c:delete val="0"/><c:axPos val="l"/><c:crossAx val="10"/>'
            '</c:valAx></c:plotArea><c:plotVisOnly val="1"/></c:chart></c:chartSpace>' % (OFFICE_RELS, ''.join(sers)))


def write_chart(path, points, series=4):
    sml = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml',
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="%sspreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
                   '<Override PartName="/xl/drawings/drawing1.xml" ContentType="%sdrawing+xml"/>'
                   '<Override PartName="/xl/charts/chart1.xml" ContentType="%sdrawingml.chart+xml"/>'
                   '<Override PartName="/xl/theme/theme1.xml" ContentType="%stheme+xml"/></Types>'
                   % (CT, CT, CT, CT, CT))
        z.writestr('_rels/.rels', '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                                  'Target="xl/workbook.xml"/></Relationships>' % (PACKAGE_RELS, OFFICE_RELS))
        z.writestr('xl/workbook.xml', '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Data" sheetId="1" '
                                      'r:id="rId1"/></sheets></workbook>' % (sml, OFFICE_RELS))
        # The deck's theme gives the series their accent colours.
        with zipfile.ZipFile(DECK) as deck:
            z.writestr('xl/theme/theme1.xml', deck.read('ppt/theme/theme1.xml'))
        z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="%s"><Relationship Id="rId1" '
                                                 'Type="%s/worksheet" Target="worksheets/sheet1.xml"/><Relationship '
                                                 'Id="rId2" Type="%s/theme" Target="theme/theme1.xml"/></Relationships>'
                   % (PACKAGE_RELS, OFFICE_RELS, OFFICE_RELS))
        z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns="%s" xmlns:r="%s"><sheetData/><drawing r:id="rId1"/>'
                                               '</worksheet>' % (sml, OFFICE_RELS))
        z.writestr('xl/worksheets/_rels/sheet1.xml.rels',
                   '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/drawing" '
                   'Target="../drawings/drawing1.xml"/></Relationships>' % (PACKAGE_RELS, OFFICE_RELS))
        z.writestr('xl/drawings/drawing1.xml',
                   '<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" '
                   'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="%s">'
                   '<xdr:absoluteAnchor><xdr:pos x="0" y="0"/><xdr:ext cx="11430000" cy="5715000"/>'
                   '<xdr:graphicFrame macro=""><xdr:nvGraphicFramePr><xdr:cNvPr id="2" name="Chart 1"/>'
                   '<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x="0" y="0"/>'
                   '<a:ext cx="11430000" cy="5715000"/></xdr:xfrm><a:graphic><a:graphicData '
                   'uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart '
                   'xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" r:id="rId1"/></a:graphicData>'
                   '</a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:absoluteAnchor></xdr:wsDr>' % OFFICE_RELS)
        z.writestr('xl/drawings/_rels/drawing1.xml.rels',
                   '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/chart" Target="../charts/chart1.xml"/>'
                   '</Relationships>' % (PACKAGE_RELS, OFFICE_RELS))
        z.writestr('xl/charts/chart1.xml', chart_part(series, points // series))


KINDS = {
    'paragraphs': ('docx', write_paragraphs),
    'slides': ('pptx', write_slides),
    'points': ('xlsx', write_chart),
}


def peak(command):
    """(exit status, standard error, peak resident kilobytes) of one run."""
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    err = child.stderr.read().decode(errors='replace')
    _, status, usage = os.wait4(child.pid, 0)
    return os.waitstatus_to_exitcode(status), err.strip(), usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--kinds', default='paragraphs,slides,points')
    parser.add_argument('--paragraphs', type=int, default=100000)
    parser.add_argument('--slides', type=int, default=2000)
    parser.add_argument('--points', type=int, default=100000)
    parser.add_argument('--command', default='info', choices=('info', 'convert', 'render'))
    parser.add_argument('--keep')
    parser.add_argument('--tessary', help='a built program to use instead of build/release')
    args = parser.parse_args()
    tessary = args.tessary or build_tessary()
    work = args.keep or tempfile.mkdtemp(prefix='item-memory-')
    os.makedirs(work, exist_ok=True)
    print('load average %.1f' % os.getloadavg()[0])
    print('%-11s %10s %12s %12s %12s' % ('kind', 'N', 'peak N', 'peak 2N', 'per item'))
    for kind in args.kinds.split(','):
        extension, write = KINDS[kind]
        n = getattr(args, kind)
        peaks = []
        for count in (n, 2 * n):
            path = os.path.join(work, '%s-%d.%s' % (kind, count, extension))
            if not os.path.exists(path):
                write(path, count)
            if args.command == 'info':
                command = [tessary, 'info', path]
            elif args.command == 'render' and kind == 'points':
                command = [tessary, 'render', path, os.path.join(work, 'out.png')]
            else:
                command = [tessary, 'convert', '-q', path, os.path.join(work, 'out.' + extension)]
            status, err, kb = peak(command)
            if status != 0:
                print('%s of %d %s: exit %d: %s' % (args.command, count, kind, status, err))
            peaks.append(kb)
        per_item = (peaks[1] - peaks[0]) * 1024.0 / n
        print('%-11s %10d %9.1f MB %9.1f MB %10.0f B' % (kind, n, peaks[0] / 1024.0, peaks[1] / 1024.0, per_item))
    if not args.keep:
        shutil.rmtree(work)


if __name__ == '__main__':
    main()
