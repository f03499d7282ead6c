import { useApolloClient } from '@apollo/client';
import { useState } from 'react';
import { errorText } from '@/core/data/errors';
import { KitButton } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import { SessionTermFilter, useSessionTermOptions, type SessionTermChoice } from '@/features/structure';
import { AUTO_GENERATE_CLASS_MID_TERM_REPORTS, AUTO_GENERATE_STUDENT_MID_TERM_REPORT } from '../api/midTermReports';
import { AUTO_GENERATE_CLASS_TERMINAL_REPORTS, AUTO_GENERATE_STUDENT_TERMINAL_REPORT } from '../api/terminalReports';
import type { ClassSectionChoice } from '../utils/reportAdministration';
import { Overlay } from './AdminWeeklyReportParts';
import styles from './ReportAdmin.module.css';

export type ReportKind = 'midterm' | 'terminal';

const TEXTS: Record<ReportKind, { title: string; note: string; done: string }> = {
  midterm: {
    title: 'Generate midterm reports',
    note: 'Leave both blank to cover the first half of the term automatically. Set both to generate for a custom window instead.',
    done: 'Midterm report generated',
  },
  terminal: {
    title: 'Generate terminal reports',
    note: 'Leave both blank to cover the full term automatically.',
    done: 'Terminal report generated',
  },
};

/** A day picked in a date box, as the noon of that day in UTC; nothing when none was picked. */
const dayAsDateTime = (day: string) => (day ? new Date(`${day}T12:00:00.000Z`).toISOString() : undefined);

/** The server's generation of mid-term or terminal reports for a whole class or one student. */
export function GenerateReportsDialog({
  kind,
  classChoices,
  onClose,
  onGenerated,
}: {
  kind: ReportKind;
  classChoices: readonly ClassSectionChoice[];
  onClose: () => void;
  onGenerated: () => void;
}) {
  const client = useApolloClient();
  const notify = useNotify();
  const options = useSessionTermOptions();
  const [tab, setTab] = useState<'class' | 'student'>('class');
  const [picked, setPicked] = useState<SessionTermChoice | null>(null);
  const choice = picked ?? { sessionId: options.currentSessionId ?? '', termId: '' };
  const [classSectionId, setClassSectionId] = useState('');
  const [studentId, setStudentId] = useState('');
  const [startDate, setStartDate] = useState('');
  const [endDate, setEndDate] = useState('');
  const [overwrite, setOverwrite] = useState(false);
  const [busy, setBusy] = useState(false);
  const texts = TEXTS[kind];
  const ready = !busy && !!choice.termId && !!classSectionId && (tab === 'class' || studentId.trim() !== '');

  const generate = async () => {
    if (!ready) return;
    if (startDate && endDate && startDate > endDate) {
      notify('error', 'The start date must not be after the end date.');
      return;
    }
    const window = { startDate: dayAsDateTime(startDate), endDate: dayAsDateTime(endDate) };
    const base = { classSectionId, termId: choice.termId, ...window };
    setBusy(true);
    try {
      if (tab === 'class') {
        const { data, errors } =
          kind === 'midterm'
            ? await client
                .mutate({
                  mutation: AUTO_GENERATE_CLASS_MID_TERM_REPORTS,
                  variables: { input: { ...base, overwrite } },
                })
                .then((a) => ({ data: a.data?.autoGenerateClassMidTermReports, errors: a.errors }))
            : await client
                .mutate({
                  mutation: AUTO_GENERATE_CLASS_TERMINAL_REPORTS,
                  variables: { input: { ...base, overwrite } },
                })
                .then((a) => ({ data: a.data?.autoGenerateClassTerminalReports, errors: a.errors }));
        if (errors?.length) throw new Error(errors[0].message);
        if (data?.success) notify('success', data.message || 'Reports generated');
        else notify('error', data?.message || 'Could not generate reports.');
      } else {
        const input = { ...base, studentId: studentId.trim(), force: overwrite };
        const answer =
          kind === 'midterm'
            ? await client.mutate({ mutation: AUTO_GENERATE_STUDENT_MID_TERM_REPORT, variables: { input } })
            : await client.mutate({ mutation: AUTO_GENERATE_STUDENT_TERMINAL_REPORT, variables: { input } });
        if (answer.errors?.length) throw new Error(answer.errors[0].message);
        notify('success', texts.done);
      }
      onGenerated();
      onClose();
    } catch (error) {
      notify('error', errorText(error, tab === 'class' ? 'Could not generate reports.' : 'Something went wrong.'));
    } finally {
      setBusy(false);
    }
  };

  const field = (label: string, control: React.ReactNode) => (
    <label className={styles.field} key={label}>
      {label}
      {control}
    </label>
  );

  return (
    <Overlay label={texts.title} onClose={onClose} locked={busy}>
      <div className={styles.head}>
        <h2 className={styles.title}>{texts.title}</h2>
        <KitButton kind="ghost" aria-label="Close" onClick={onClose} disabled={busy}>
          ✕
        </KitButton>
      </div>
      <div className={styles.tabs} role="tablist">
        {(
          [
            ['class', 'Whole class'],
            ['student', 'Single student'],
          ] as const
        ).map(([value, label]) => (
          <KitButton
            key={value}
            kind="ghost"
            role="tab"
            aria-selected={tab === value}
            className={tab === value ? styles.tabOn : undefined}
            onClick={() => setTab(value)}
          >
            {label}
          </KitButton>
        ))}
      </div>
      <SessionTermFilter
        required
        data={options}
        sessionId={choice.sessionId}
        termId={choice.termId}
        onChange={setPicked}
        wrap={(label, select) => field(label, select)}
      />
      {field(
        'Class *',
        <select aria-label="Class *" value={classSectionId} onChange={(e) => setClassSectionId(e.target.value)}>
          <option value="">Select a class…</option>
          {classChoices.map((c) => (
            <option key={c.value} value={c.value}>
              {c.label}
            </option>
          ))}
        </select>,
      )}
      {tab === 'student' &&
        field(
          'Student ID',
          <input
            aria-label="Student ID"
            placeholder="Student record ID"
            value={studentId}
            onChange={(e) => setStudentId(e.target.value)}
          />,
        )}
      {field(
        'Start date (optional)',
        <input
          type="date"
          aria-label="Start date (optional)"
          value={startDate}
          onChange={(e) => setStartDate(e.target.value)}
        />,
      )}
      {field(
        'End date (optional)',
        <input
          type="date"
          aria-label="End date (optional)"
          value={endDate}
          onChange={(e) => setEndDate(e.target.value)}
        />,
      )}
      <p className={styles.muted}>{texts.note}</p>
      <label>
        <input type="checkbox" checked={overwrite} onChange={(e) => setOverwrite(e.target.checked)} /> Regenerate even
        if a report already exists for this term
      </label>
      <div className={styles.actions}>
        <KitButton kind="ghost" onClick={onClose} disabled={busy}>
          Cancel
        </KitButton>
        <KitButton onClick={() => void generate()} disabled={!ready}>
          {busy ? 'Generating…' : 'Generate'}
        </KitButton>
      </div>
    </Overlay>
  );
}
