/**
 * The plain document style the school's record copies share (the ledger, continuity, calendar and
 * analytics copies): A4, 9-point Helvetica, the school's name over a rule, and a footer on every page
 * ending "Page n of N". Helvetica is the PDF's built-in font, so nothing is embedded; `pdfPlainText`
 * puts text into the characters it has.
 */
import type { DocumentProps } from '@react-pdf/renderer';
import type { ReactElement, ReactNode } from 'react';
import type { ReactPdf } from '../documents/reactPdf';

export const PDF_INK = '#0f172a';
export const PDF_MUTED = '#64748b';
const RULE = '#4ac098';

/** What a document swaps before printing: each pattern (global) and its replacement, in order. */
export type PdfReplacements = ReadonlyArray<readonly [RegExp, string]>;

/** Every character Helvetica's built-in encoding lacks: all but printable ASCII, line breaks and Latin-1. */
const OUTSIDE_LATIN1 = /[^\x20-\x7e\n\r\u00a0-\u00ff]/gu;

/**
 * The one cleaner of PDF text: null becomes empty, then each document's own replacements run, and
 * with `latin1Only` whatever the built-in font cannot draw (emoji, other scripts) is dropped rather
 * than printed as blanks or broken glyphs.
 */
export function cleanPdfText(value: unknown, replacements: PdfReplacements, latin1Only = false): string {
  if (value === null || value === undefined) return '';
  let text = String(value);
  for (const [pattern, replacement] of replacements) text = text.replace(pattern, replacement);
  return latin1Only ? text.replace(OUTSIDE_LATIN1, '') : text;
}

const PLAIN_REPLACEMENTS: PdfReplacements = [
  [/₦\s*/g, 'NGN '],
  [/→/g, 'to'],
  [/[—–·]/g, '-'],
];

/**
 * Text the built-in Helvetica can draw: null becomes empty, "₦" (with any blank after it) "NGN ",
 * "→" "to", dashes and "·" a hyphen.
 */
export function pdfPlainText(value: unknown): string {
  return cleanPdfText(value, PLAIN_REPLACEMENTS);
}

export interface SimplePdfProps {
  /** The document's title in its properties and under the school's name. */
  title: string;
  schoolName: string | null | undefined;
  /** The title's type where a document wants it larger or bold (11-point regular by default). */
  titleStyle?: { fontSize?: number; fontFamily?: string };
  /** The small line under the title. */
  subtitle?: string;
  /** The footer's text before "Page n of N". */
  footer: string;
  children?: ReactNode;
}

/** A document in the shared plain style; its texts are cleaned here, the children's by their maker. */
export function simplePdfDocument(
  pdf: ReactPdf,
  { title, schoolName, titleStyle, subtitle, footer, children }: SimplePdfProps,
): ReactElement<DocumentProps> {
  const { Document, Page, Text, View, StyleSheet } = pdf;
  const styles = StyleSheet.create({
    page: { padding: 32, paddingBottom: 54, fontSize: 9, fontFamily: 'Helvetica', color: PDF_INK },
    head: { borderBottomWidth: 2, borderBottomColor: RULE, paddingBottom: 6, marginBottom: 10 },
    school: { fontSize: 14, fontFamily: 'Helvetica-Bold' },
    title: { fontSize: 11, marginTop: 2, ...titleStyle },
    subtitle: { fontSize: 8.5, color: PDF_MUTED, marginTop: 2 },
    footer: { position: 'absolute', bottom: 20, left: 32, right: 32, fontSize: 7.5, color: PDF_MUTED },
  });
  const footerText = pdfPlainText(footer);
  return (
    <Document title={pdfPlainText(title)}>
      <Page size="A4" style={styles.page}>
        <View style={styles.head}>
          <Text style={styles.school}>{pdfPlainText(schoolName) || 'School'}</Text>
          <Text style={styles.title}>{pdfPlainText(title)}</Text>
          {subtitle && <Text style={styles.subtitle}>{pdfPlainText(subtitle)}</Text>}
        </View>
        {children}
        <Text
          style={styles.footer}
          fixed
          render={({ pageNumber, totalPages }) => `${footerText}Page ${pageNumber} of ${totalPages}`}
        />
      </Page>
    </Document>
  );
}
