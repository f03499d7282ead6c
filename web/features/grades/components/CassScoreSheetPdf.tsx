import type { ReactPdf } from '@/core/ui/documents/reactPdf';
import { cassSheetFileName, cassSheetSubtitle, cassSheetTitle, type CassScoreSheet } from '../utils/cassScoreSheet';

export interface CassScoreSheetPdfProps {
  /** The library, handed in by `renderReactPdf`, so that it loads only with the first document. */
  pdf: ReactPdf;
  sheet: CassScoreSheet;
  /** When the document was made, printed in each page's footer. */
  createdAt: Date;
}

const INK = '#0f172a';
const MUTED = '#64748b';
const RULE = '#cbd5e1';

/** A column's width: fixed for the numbers, a share of what is left for the texts. */
function columnStyle(key: string) {
  if (key === 'sn') return { width: 24, textAlign: 'center' as const };
  if (key === 'name') return { flexGrow: 2.2, flexBasis: 0 };
  if (key === 'studentId') return { flexGrow: 1.1, flexBasis: 0 };
  if (key === 'comment') return { flexGrow: 2.4, flexBasis: 0 };
  if (key === 'total') return { width: 52, textAlign: 'center' as const, fontFamily: 'Helvetica-Bold' };
  return { width: 48, textAlign: 'center' as const };
}

/** The score sheet on A4 landscape pages: heading, the table with its head row on every page, a footer. */
export function CassScoreSheetPdf({ pdf, sheet, createdAt }: CassScoreSheetPdfProps) {
  const { Document, Page, Text, View } = pdf;
  const cell = { padding: 4 };
  const made = createdAt.toLocaleString();
  return (
    <Document title={cassSheetFileName(sheet.info)}>
      <Page size="A4" orientation="landscape" style={{ padding: 28, fontFamily: 'Helvetica', fontSize: 9, color: INK }}>
        <Text style={{ fontSize: 13, fontFamily: 'Helvetica-Bold' }}>{sheet.info.school}</Text>
        <Text style={{ fontSize: 11, fontFamily: 'Helvetica-Bold', marginTop: 4 }}>{cassSheetTitle(sheet.info)}</Text>
        <Text style={{ fontSize: 9, color: MUTED, marginTop: 2, marginBottom: 10 }}>
          {cassSheetSubtitle(sheet.info)}
        </Text>
        {sheet.rows.length === 0 ? (
          <Text style={{ color: MUTED }}>No students.</Text>
        ) : (
          <View>
            <View
              fixed
              style={{
                flexDirection: 'row',
                backgroundColor: '#f1f5f9',
                borderTopWidth: 0.5,
                borderTopColor: RULE,
                fontFamily: 'Helvetica-Bold',
              }}
            >
              {sheet.columns.map((c) => (
                <Text key={c.key} style={{ ...cell, ...columnStyle(c.key), fontFamily: 'Helvetica-Bold' }}>
                  {c.label}
                </Text>
              ))}
            </View>
            {sheet.rows.map((row, i) => (
              <View
                key={i}
                wrap={false}
                style={{ flexDirection: 'row', borderBottomWidth: 0.5, borderBottomColor: RULE }}
              >
                {sheet.columns.map((c) => (
                  <Text key={c.key} style={{ ...cell, ...columnStyle(c.key) }}>
                    {String(row[c.key] ?? '')}
                  </Text>
                ))}
              </View>
            ))}
          </View>
        )}
        <Text
          fixed
          style={{
            position: 'absolute',
            bottom: 16,
            left: 28,
            right: 28,
            fontSize: 7,
            color: MUTED,
            textAlign: 'center',
          }}
          render={({ pageNumber, totalPages }) => `Made on ${made}  |  Page ${pageNumber} of ${totalPages}`}
        />
      </Page>
    </Document>
  );
}
