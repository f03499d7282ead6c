import { useMemo, useState } from 'react';
import { KitButton, KitField, KitModal, KitSelect, KitTextArea } from '@/core/ui/compact/kit';
import {
  parseTopicCsv,
  validRowsText,
  type ClassGradeChoice,
  type SubjectChoice,
  type TopicRow,
} from '../utils/curriculumLibrary';
import styles from './CurriculumLibrary.module.css';

/**
 * Imports many topics from CSV text, typed or read from a chosen file. The dialog closes only when
 * the import succeeded; a failure leaves it open with what was typed (the caller says why).
 */
export function BulkImportTopicsDialog({
  subjects,
  classGrades,
  onImport,
  onClose,
  isImporting,
}: {
  subjects: readonly SubjectChoice[];
  classGrades: readonly ClassGradeChoice[];
  onImport: (request: { subject: string; classGrade: number; rows: TopicRow[] }) => Promise<boolean>;
  onClose: () => void;
  isImporting: boolean;
}) {
  const [subject, setSubject] = useState('');
  const [grade, setGrade] = useState('');
  const [text, setText] = useState('');
  const rows = useMemo(() => parseTopicCsv(text), [text]);

  const run = async () => {
    if (await onImport({ subject, classGrade: Number(grade), rows })) onClose();
  };

  return (
    <KitModal
      title="Bulk Import Curriculum Topics"
      onClose={onClose}
      footer={
        <>
          <KitButton kind="ghost" onClick={onClose}>
            Cancel
          </KitButton>
          <KitButton disabled={isImporting || !subject || grade === '' || rows.length === 0} onClick={() => void run()}>
            {isImporting ? 'Importing…' : `Import ${rows.length}`}
          </KitButton>
        </>
      }
    >
      <p>
        Imported topics are added as APPROVED — they skip review and appear in teachers&apos; dropdowns immediately. Use
        one row per topic, format: <code>title, objective</code>. A header row with <code>title</code> as the first
        column is detected and skipped.
      </p>
      <KitField label="Subject">
        <KitSelect
          value={subject}
          placeholder="Select subject"
          options={subjects.map((s) => [s.id, s.name] as const)}
          onChange={(e) => setSubject(e.target.value)}
        />
      </KitField>
      <KitField label="Grade">
        <KitSelect
          value={grade}
          placeholder="Select grade"
          options={classGrades.map((c) => [String(c.classGrade), c.name] as const)}
          onChange={(e) => setGrade(e.target.value)}
        />
      </KitField>
      <KitField label="Upload .csv (or paste below)">
        <input
          type="file"
          accept=".csv,text/csv"
          onChange={(e) => {
            const file = e.target.files?.[0];
            if (file) void file.text().then(setText);
          }}
        />
      </KitField>
      <KitField label="CSV content" hint={validRowsText(rows.length)}>
        <KitTextArea
          className={styles.csv}
          rows={8}
          value={text}
          placeholder="title, objective"
          onChange={(e) => setText(e.target.value)}
        />
      </KitField>
    </KitModal>
  );
}
