import type { DocumentProps } from '@react-pdf/renderer';
import type { ReactElement } from 'react';
import type { ReactPdf } from '@/core/ui/documents/reactPdf';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { PDF_MUTED, pdfPlainText, simplePdfDocument } from '@/core/ui/pdf/simplePdf';
import type { LedgerEvent } from '../api/ledgerOperations';
import {
  AFTER_REPORT_PUBLISHED,
  REPORT_TIMING_LABELS,
  describeLedgerActor,
  formatLedgerValue,
  isCreation,
  recordLine,
} from '../utils/ledgerText';

/** The ledger's texts as the PDF's built-in font can draw them. */
export const ledgerPdfText = pdfPlainText;

export interface LedgerPdfDocumentProps {
  schoolName: string | null | undefined;
  title: string;
  note?: string | null;
  entries: readonly LedgerEvent[];
  madeAt: Date;
}

/** A copy of ledger entries: one box per entry, never split across pages. */
export function LedgerPdfDocument(
  pdf: ReactPdf,
  { schoolName, title, note, entries, madeAt }: LedgerPdfDocumentProps,
): ReactElement<DocumentProps> {
  const { Text, View, StyleSheet } = pdf;
  const styles = StyleSheet.create({
    box: { borderWidth: 1, borderColor: '#cbd5e1', borderRadius: 3, padding: 8, marginBottom: 6 },
    top: { flexDirection: 'row', justifyContent: 'space-between' },
    action: { fontSize: 10, fontFamily: 'Helvetica-Bold' },
    muted: { color: PDF_MUTED },
    bold: { fontFamily: 'Helvetica-Bold' },
    reason: { backgroundColor: '#f1f5f9', padding: 5, marginTop: 3 },
    published: { color: '#b91c1c', marginTop: 2 },
  });
  const count = `${entries.length} ${entries.length === 1 ? 'entry' : 'entries'} from the Accountability Ledger`;
  return simplePdfDocument(pdf, {
    title,
    schoolName,
    subtitle: note ? `${count} - ${note}` : count,
    footer:
      `A copy of ledger entries made on ${formatDate(madeAt, true)}. The ledger itself is kept by QEN and can be ` +
      'checked there (Reports > Ledger > Check ledger); this file is not proof by itself. ',
    children: entries.map((event) => {
      const creation = isCreation(event.changes);
      const timing = event.reportTiming ? REPORT_TIMING_LABELS[event.reportTiming] : undefined;
      const line = recordLine(event, ' - ');
      return (
        <View key={event.id} style={styles.box} wrap={false}>
          <View style={styles.top}>
            <Text style={styles.action}>{ledgerPdfText(event.actionLabel)}</Text>
            <Text style={styles.muted}>Entry {event.seq}</Text>
          </View>
          {line && <Text style={styles.muted}>{ledgerPdfText(line)}</Text>}
          <Text style={styles.muted}>
            {formatDate(event.at, true)} - {ledgerPdfText(describeLedgerActor(event))}
          </Text>
          {event.changes.map((change) => (
            <Text key={change.field}>
              <Text style={styles.bold}>{change.label}: </Text>
              {creation
                ? ledgerPdfText(formatLedgerValue(change.to))
                : `${ledgerPdfText(formatLedgerValue(change.from))} to ${ledgerPdfText(formatLedgerValue(change.to))}`}
            </Text>
          ))}
          {event.snapshot != null && <Text>What it held: {ledgerPdfText(formatLedgerValue(event.snapshot))}</Text>}
          {event.reason && <Text style={styles.reason}>Reason given: {ledgerPdfText(event.reason)}</Text>}
          {event.flags.includes(AFTER_REPORT_PUBLISHED) && (
            <Text style={styles.published}>Made after the student&apos;s report was published.</Text>
          )}
          {timing && <Text style={styles.muted}>{timing.text}</Text>}
        </View>
      );
    }),
  });
}
