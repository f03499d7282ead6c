import { useState } from 'react';
import { errorText } from '@/core/data/errors';
import { ProgressNotice } from '@/core/ui/kit/ProgressNotice';
import { KitButton, KitField, KitInput, KitPage, KitSelect } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/compact/kitHelpers';
import { useSchemeDocument } from '../hooks/useSchemeDocument';
import { useSchemeOfWorkImport } from '../hooks/useSchemeOfWorkImport';
import {
  importButtonLabel,
  importedMessage,
  importWeeksInput,
  PDF_REVIEW_NOTICE,
  reviewSummary,
  templateMessage,
  topicCount,
} from '../utils/schemeImportReview';
import { tableChoiceLabel } from '../utils/schemeImportTables';
import { ImportWeeksReview } from './ImportWeeksReview';
import styles from './SchemeImport.module.css';

/**
 * The administrator fills a still-empty scheme of work: from the national template, or from a
 * spreadsheet, Word document or PDF read on this computer and reviewed before it is sent.
 */
export function AdminSchemeOfWorkImport() {
  const data = useSchemeOfWorkImport();
  const document = useSchemeDocument();
  const notify = useNotify();
  const [subject, setSubject] = useState('');
  const [classGrade, setClassGrade] = useState('');
  const [term, setTerm] = useState('');
  const [columns, setColumns] = useState('');
  const [info, setInfo] = useState<string | null>(null);
  const scheme = data.activeScheme;

  const tryTemplate = async () => {
    setInfo(null);
    try {
      setInfo(templateMessage((await data.applyNationalTemplate()).weeksUpdated));
    } catch (error) {
      notify('error', errorText(error, 'Could not apply the national curriculum.'));
    }
  };

  const importWeeks = async () => {
    setInfo(null);
    try {
      const result = await data.applyImport(importWeeksInput(document.weeks));
      setInfo(importedMessage(result.weeksUpdated));
      document.reset();
    } catch (error) {
      // The review stays as it is, so nothing typed is lost.
      notify('error', errorText(error, 'Could not import these weeks.'));
    }
  };

  const pickers: ReadonlyArray<
    readonly [string, string, string, (value: string) => void, ReadonlyArray<readonly [string, string]>]
  > = [
    ['Subject', 'Select subject', subject, setSubject, data.subjects.map((s) => [s.id, s.name] as const)],
    [
      'Class',
      'Select class',
      classGrade,
      setClassGrade,
      data.classGrades.map((g) => [String(g.classGrade), g.name] as const),
    ],
    ['Term', 'Select term', term, setTerm, data.terms.map((t) => [t.id, t.name] as const)],
  ];
  const subjectName = data.subjects.find((s) => s.id === scheme?.subject?.id)?.name ?? scheme?.subject?.name ?? '';
  const topics = topicCount(document.weeks);
  return (
    <KitPage title="Import Scheme of Work">
      <div className={styles.section}>
        <div className={styles.row}>
          {pickers.map(([label, placeholder, value, set, options]) => (
            <KitField key={label} label={label}>
              <KitSelect
                value={value}
                placeholder={placeholder}
                options={options}
                onChange={(event) => set(event.target.value)}
              />
            </KitField>
          ))}
          <KitButton
            disabled={!subject || classGrade === '' || !term || data.resolvingScheme}
            onClick={() => void data.openScheme({ subject, classGrade: Number(classGrade), term })}
          >
            {data.resolvingScheme ? 'Opening…' : 'Open Scheme'}
          </KitButton>
        </div>
        {data.schemeError && (
          <p role="alert" className={styles.error}>
            {data.schemeError}
          </p>
        )}
        {info && (
          <p role="status" className={styles.info}>
            {info}
          </p>
        )}
      </div>

      {scheme && (
        <section className={styles.section} aria-label="Open scheme">
          <div className={styles.schemeHead}>
            <span>
              {subjectName} — Grade {scheme.classGrade} — {scheme.term?.name || 'Term'}
            </span>
            <KitButton kind="ghost" onClick={data.closeScheme}>
              Close
            </KitButton>
          </div>
          <p className={styles.muted}>
            This only works on a still-empty scheme — the server refuses if any week already has content.
          </p>
          <div>
            <KitButton kind="ghost" disabled={data.applyingTemplate} onClick={() => void tryTemplate()}>
              {data.applyingTemplate ? 'Checking…' : 'Try National Curriculum Template First'}
            </KitButton>
          </div>
        </section>
      )}

      {(document.phase === 'idle' || document.phase === 'error') && (
        <section className={styles.section} aria-label="Upload a document">
          <p className={styles.muted}>
            The document needs a table with a &quot;Week&quot; column and the topics beside it. PDF, Word (.docx), Excel
            and CSV files are read. A scanned or photographed PDF has no text and can&apos;t be read.
          </p>
          <KitField
            label="Columns (optional)"
            hint={
              'Only needed when the columns aren\'t found. Type the document\'s own header row, "Week" first, for example "Week,Topic,Content" or "Week,Speech Work,Grammar".'
            }
          >
            <KitInput
              value={columns}
              placeholder="Leave empty to find the columns from the document"
              onChange={(event) => setColumns(event.target.value)}
            />
          </KitField>
          {document.parseError && (
            <p role="alert" className={styles.error}>
              {document.parseError}
            </p>
          )}
          <div>
            <KitButton onClick={() => void document.chooseDocument(columns)}>
              Choose PDF, Word or Excel document
            </KitButton>
          </div>
        </section>
      )}

      {document.phase === 'parsing' && <ProgressNotice job={document.parsing} />}

      {document.phase === 'review' && (
        <section className={styles.section} aria-label="Review the weeks">
          <div className={styles.schemeHead}>
            <span data-testid="import-summary">{reviewSummary(document.fileName ?? '', document.weeks)}</span>
            <KitButton kind="ghost" onClick={document.reset}>
              Choose a different document
            </KitButton>
          </div>
          {document.tables.length > 1 && (
            <KitField label={`This document has ${document.tables.length} tables. Which one is for this term?`}>
              <KitSelect
                value={String(document.tableIndex)}
                options={document.tables.map((table, i) => [String(i), tableChoiceLabel(table, i)] as const)}
                onChange={(event) => document.chooseTable(Number(event.target.value))}
              />
            </KitField>
          )}
          {document.fileName?.toLowerCase().endsWith('.pdf') && <p className={styles.muted}>{PDF_REVIEW_NOTICE}</p>}
          <ImportWeeksReview
            weeks={document.weeks}
            onUpdateStrand={document.updateStrand}
            onRemoveStrand={document.removeStrand}
          />
          <div className={styles.footer}>
            <KitButton kind="ghost" onClick={document.reset}>
              Cancel
            </KitButton>
            {/* Without an open scheme nothing can be applied, and the corrected review would be thrown away. */}
            <KitButton disabled={data.applyingImport || topics === 0 || !scheme} onClick={() => void importWeeks()}>
              {data.applyingImport ? 'Importing…' : importButtonLabel(topics)}
            </KitButton>
          </div>
        </section>
      )}
    </KitPage>
  );
}
