import { CONTINUITY_PHASES, continuityWrittenOffline } from '@qen/contract';
import type { DocumentProps } from '@react-pdf/renderer';
import type { ReactElement } from 'react';
import type { ReactPdf } from '@/core/ui/documents/reactPdf';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { PDF_MUTED, pdfPlainText, simplePdfDocument } from '@/core/ui/pdf/simplePdf';
import type { Incident } from '../types';
import { logKindWords, phaseWords, statusWords } from '../utils/incidentText';

export interface IncidentPdfProps {
  schoolName: string | null | undefined;
  incident: Incident;
  /** Names of the affected classes and staff, where this computer or the server knows them. */
  classNames: string[];
  staffNames: string[];
  madeAt: Date;
}

const by = (name: string | null | undefined) => (name ? ` by ${name}` : '');

/** The line under the title: kinds, status, and the start, recovery and close times. */
export function incidentPdfSubtitle(incident: Incident): string {
  return [
    incident.kindLabels.join(', '),
    statusWords(incident.status),
    `Started ${formatDate(incident.startedAt, true)}${by(incident.startedByName)}`,
    incident.recoveringAt ? `Over ${formatDate(incident.recoveringAt, true)}` : null,
    incident.status === 'CLOSED' ? `Closed ${formatDate(incident.closedAt, true)}${by(incident.closedByName)}` : null,
  ]
    .filter(Boolean)
    .join(' - ');
}

const namesOr = (names: string[], ids: string[]) =>
  names.length > 0 ? names.join(', ') : ids.length > 0 ? String(ids.length) : 'None recorded';

/** The record of one incident in the plain style of the school's record copies. */
export function IncidentPdfDocument(
  pdf: ReactPdf,
  { schoolName, incident, classNames, staffNames, madeAt }: IncidentPdfProps,
): ReactElement<DocumentProps> {
  const { Text, View, StyleSheet } = pdf;
  const t = pdfPlainText;
  const styles = StyleSheet.create({
    heading: { fontSize: 10.5, fontFamily: 'Helvetica-Bold', marginTop: 10, marginBottom: 4 },
    shaded: { backgroundColor: '#f1f5f9', padding: 6 },
    row: { marginBottom: 4 },
    muted: { color: PDF_MUTED },
    entry: { borderTopWidth: 1, borderTopColor: '#e2e8f0', paddingTop: 3, marginBottom: 4 },
  });
  return simplePdfDocument(pdf, {
    title: incident.title,
    schoolName,
    titleStyle: { fontSize: 12, fontFamily: 'Helvetica-Bold' },
    subtitle: incidentPdfSubtitle(incident),
    footer:
      `School Continuity record made on ${formatDate(madeAt, true)}. ` +
      'Status changes and checklist ticks are also kept in the Accountability Ledger. ',
    children: (
      <>
        {incident.summary && (
          <View>
            <Text style={styles.heading}>Summary: what happened and what was learned</Text>
            <Text style={styles.shaded}>{t(incident.summary)}</Text>
          </View>
        )}
        <Text style={styles.heading}>Affected</Text>
        <Text>Classes: {t(namesOr(classNames, incident.affected.classSections))}</Text>
        <Text>Staff: {t(namesOr(staffNames, incident.affected.staff))}</Text>
        <Text>
          Devices: {t(incident.affected.devices.length ? incident.affected.devices.join(', ') : 'None recorded')}
        </Text>
        {CONTINUITY_PHASES.map(([phase]) => {
          const items = incident.checklist.filter((i) => i.phase === phase);
          if (items.length === 0) return null;
          return (
            <View key={phase}>
              <Text style={styles.heading}>Checklist: {phaseWords(phase)}</Text>
              {items.map((item) => (
                <View key={item.key} style={styles.row} wrap={false}>
                  <Text>
                    {item.done ? '[x]' : '[ ]'} {t(item.label)}
                  </Text>
                  {item.done && (
                    <Text style={styles.muted}>
                      Done {formatDate(item.doneAt, true)}
                      {t(by(item.doneByName))}
                    </Text>
                  )}
                  {item.note && <Text style={styles.muted}>Note: {t(item.note)}</Text>}
                </View>
              ))}
            </View>
          );
        })}
        <Text style={styles.heading}>Log</Text>
        {incident.log.map((entry) => (
          <View key={entry.id} style={styles.entry} wrap={false}>
            <Text style={styles.muted}>
              {t(
                [
                  formatDate(entry.deviceAt, true),
                  logKindWords(entry.kind),
                  entry.byName || null,
                  continuityWrittenOffline(entry, false) ? 'written offline (device time)' : null,
                  entry.receivedAt ? null : 'not yet sent to the server',
                ]
                  .filter(Boolean)
                  .join(' - '),
              )}
            </Text>
            <Text>{t(entry.text)}</Text>
          </View>
        ))}
      </>
    ),
  });
}
