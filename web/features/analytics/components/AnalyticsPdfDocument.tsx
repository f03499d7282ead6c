/**
 * The printable analytics report: A4 pages with the school's header and a page-numbered footer on
 * each, the headline figures, then every section's tiles, best items, charts as tables and the first
 * rows of its detail tables. Helvetica is built into every PDF reader, so nothing is embedded and
 * every text is put into the characters it has first.
 */
import type { DocumentProps } from '@react-pdf/renderer';
import type { ReactElement } from 'react';
import type {
  AnalyticsChart,
  AnalyticsSection,
  AnalyticsTile,
  DetailTable,
} from '@/core/data/analytics/schoolAnalytics';
import type { ReactPdf } from '@/core/ui/documents/reactPdf';
import { pdfPlainText } from '@/core/ui/pdf/simplePdf';
import type { PdfDocument } from '@/core/ui/pdf/usePdfDownload';
import { chartValue } from '../utils/chartOptions';

export interface AnalyticsPdfProps {
  schoolName?: string | null;
  logo?: string | null;
  filterLabel: string;
  headline?: readonly AnalyticsTile[];
  sections?: readonly AnalyticsSection[];
}

const CHART_ROWS = 12;
const DETAIL_ROWS = 10;
const TILES_A_ROW = 4;
const TONE_EDGE: Record<string, string> = { green: '#059669', amber: '#b45309', red: '#b91c1c' };
const TEAL = '#0d9488';
const INK = '#0f172a';
const MUTED = '#64748b';
const RULE = '#e2e8f0';

/** Text for the PDF's font: naira as NGN, dashes and middle dots as hyphens, nothing as "-". */
export function pdfClean(value: unknown): string {
  if (value === null || value === undefined || value === '') return '-';
  return pdfPlainText(String(value).replace(/\(₦\)/g, '(NGN)'));
}

const PRINTED = new Intl.DateTimeFormat('en-GB', { day: 'numeric', month: 'long', year: 'numeric' });

/** "First 10 of 1,000 rows. The full list is on the Analytics page." */
export const cutShortLine = (shown: number, total: number) =>
  `First ${shown.toLocaleString('en-NG')} of ${total.toLocaleString('en-NG')} rows. The full list is on the Analytics page.`;

function styles(pdf: ReactPdf) {
  return pdf.StyleSheet.create({
    page: { fontFamily: 'Helvetica', fontSize: 8.5, padding: 28, paddingBottom: 40, color: INK },
    header: {
      flexDirection: 'row',
      alignItems: 'center',
      marginBottom: 10,
      paddingBottom: 6,
      borderBottomWidth: 1,
      borderBottomColor: RULE,
    },
    logo: { width: 38, height: 38, marginRight: 8 },
    school: { fontSize: 12, fontFamily: 'Helvetica-Bold' },
    muted: { color: MUTED },
    sectionTitle: { fontSize: 11, fontFamily: 'Helvetica-Bold', color: TEAL, marginTop: 12 },
    rule: { borderBottomWidth: 1, borderBottomColor: RULE, marginTop: 3, marginBottom: 6 },
    tileRow: { flexDirection: 'row', marginBottom: 6 },
    tile: { flex: 1, marginRight: 6, padding: 5, borderTopWidth: 2, backgroundColor: '#f8fafc' },
    space: { flex: 1, marginRight: 6 },
    tileValue: { fontSize: 11, fontFamily: 'Helvetica-Bold' },
    bestRow: { flexDirection: 'row', paddingVertical: 2 },
    bold: { fontFamily: 'Helvetica-Bold' },
    tableTitle: { fontFamily: 'Helvetica-Bold', marginTop: 6, marginBottom: 2 },
    row: { flexDirection: 'row', borderBottomWidth: 0.5, borderBottomColor: RULE, paddingVertical: 2 },
    head: { fontFamily: 'Helvetica-Bold', color: MUTED },
    cell: { flex: 1, paddingRight: 4 },
    right: { flex: 1, paddingRight: 4, textAlign: 'right' },
    footer: {
      position: 'absolute',
      bottom: 16,
      left: 28,
      right: 28,
      flexDirection: 'row',
      justifyContent: 'space-between',
      color: MUTED,
    },
  });
}

type Styles = ReturnType<typeof styles>;

function TileRows({ pdf, s, tiles }: { pdf: ReactPdf; s: Styles; tiles: readonly AnalyticsTile[] }) {
  const { View, Text } = pdf;
  const rows: AnalyticsTile[][] = [];
  for (let i = 0; i < tiles.length; i += TILES_A_ROW) rows.push(tiles.slice(i, i + TILES_A_ROW));
  return (
    <>
      {rows.map((row, r) => (
        <View key={r} style={s.tileRow} wrap={false}>
          {row.map((tile, i) => (
            <View key={i} style={[s.tile, { borderTopColor: TONE_EDGE[tile.tone ?? ''] ?? '#4ac098' }]}>
              <Text style={s.tileValue}>{pdfClean(tile.value)}</Text>
              <Text>{pdfClean(tile.label)}</Text>
              {tile.hint ? <Text style={s.muted}>{pdfClean(tile.hint)}</Text> : null}
            </View>
          ))}
          {Array.from({ length: TILES_A_ROW - row.length }, (_, i) => (
            <View key={`space-${i}`} style={s.space} />
          ))}
        </View>
      ))}
    </>
  );
}

interface PdfTable {
  title: string;
  head: Array<{ label: string; right: boolean }>;
  rows: string[][];
  total: number;
}

function Table({ pdf, s, table }: { pdf: ReactPdf; s: Styles; table: PdfTable }) {
  const { View, Text } = pdf;
  return (
    <View>
      <Text style={s.tableTitle} minPresenceAhead={48}>
        {pdfClean(table.title)}
      </Text>
      <View style={s.row} wrap={false}>
        {table.head.map((h, i) => (
          <Text key={i} style={[h.right ? s.right : s.cell, s.head]}>
            {h.label ? pdfClean(h.label) : ''}
          </Text>
        ))}
      </View>
      {table.rows.map((cells, r) => (
        <View key={r} style={s.row} wrap={false}>
          {cells.map((cell, i) => (
            <Text key={i} style={table.head[i]?.right ? s.right : s.cell}>
              {cell}
            </Text>
          ))}
        </View>
      ))}
      {table.rows.length < table.total && <Text style={s.muted}>{cutShortLine(table.rows.length, table.total)}</Text>}
    </View>
  );
}

function chartTable(chart: AnalyticsChart): PdfTable {
  const labels = chart.labels.slice(0, CHART_ROWS);
  return {
    title: chart.title,
    head: [{ label: '', right: false }, ...chart.series.map((x) => ({ label: x.label, right: true }))],
    rows: labels.map((label, i) => [
      pdfClean(label),
      ...chart.series.map((x) => pdfClean(chartValue(Number(x.data[i]) || 0, chart.percent))),
    ]),
    total: chart.labels.length,
  };
}

function detailTable(detail: DetailTable): PdfTable {
  return {
    title: detail.title,
    head: detail.columns.map((c) => ({ label: c.label, right: c.align === 'right' })),
    rows: detail.rows.slice(0, DETAIL_ROWS).map((row) => detail.columns.map((c) => pdfClean(row[c.key]))),
    total: detail.rows.length,
  };
}

function Section({ pdf, s, section }: { pdf: ReactPdf; s: Styles; section: AnalyticsSection }) {
  const { View, Text } = pdf;
  return (
    <View>
      <View wrap={false}>
        <Text style={s.sectionTitle}>{pdfClean(section.title)}</Text>
        {section.note ? <Text style={s.muted}>{pdfClean(section.note)}</Text> : null}
        <View style={s.rule} />
      </View>
      <TileRows pdf={pdf} s={s} tiles={section.tiles ?? []} />
      {(section.bests ?? []).map((item, i) =>
        item ? (
          <View key={i} style={s.bestRow} wrap={false}>
            <Text style={s.cell}>{pdfClean(item.label)}</Text>
            <Text style={[s.cell, s.bold]}>{pdfClean(item.name)}</Text>
            <Text style={s.right}>{pdfClean(item.value)}</Text>
          </View>
        ) : null,
      )}
      {(section.charts ?? []).map((chart, i) =>
        chart ? <Table key={`c${i}`} pdf={pdf} s={s} table={chartTable(chart)} /> : null,
      )}
      {Object.entries(section.details ?? {}).map(([key, detail]) => (
        <Table key={key} pdf={pdf} s={s} table={detailTable(detail)} />
      ))}
    </View>
  );
}

/** The report as react-pdf components; `pdf` is the loaded library. */
export function AnalyticsPdfDocument({
  pdf,
  schoolName,
  logo,
  filterLabel,
  headline = [],
  sections = [],
}: AnalyticsPdfProps & { pdf: ReactPdf }) {
  const { Document, Page, View, Text, Image } = pdf;
  const s = styles(pdf);
  const school = schoolName ? pdfClean(schoolName) : 'School';
  return (
    <Document title={`Analytics - ${school}`}>
      <Page size="A4" style={s.page}>
        <View style={s.header} fixed>
          {logo ? <Image src={logo} style={s.logo} /> : null}
          <View>
            <Text style={s.school}>{school}</Text>
            <Text style={s.muted}>
              {`School analytics - ${pdfClean(filterLabel)} - printed ${PRINTED.format(new Date())}`}
            </Text>
          </View>
        </View>
        <TileRows pdf={pdf} s={s} tiles={headline} />
        {sections.map((section) => (
          <Section key={section.key} pdf={pdf} s={s} section={section} />
        ))}
        <View style={s.footer} fixed>
          <Text>QEN analytics</Text>
          <Text render={({ pageNumber, totalPages }) => `Page ${pageNumber} of ${totalPages}`} />
        </View>
      </Page>
    </Document>
  );
}

/** The report as the download button builds it. */
export const analyticsPdf =
  (props: AnalyticsPdfProps): PdfDocument =>
  (pdf) =>
    (<AnalyticsPdfDocument pdf={pdf} {...props} />) as ReactElement<DocumentProps>;
