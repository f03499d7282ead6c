import { useCallback, useState } from 'react';
import { errorText } from '@/core/data/errors';
import { stopIfCancelled, useProgressJob } from '@/core/ui/kit/useProgressJob';
import { parseSchemeOfWorkDocument } from '../utils/schemeImport';
import { removeImportTopic, updateImportTopic } from '../utils/schemeImportReview';
import {
  columnLabels,
  columnLabelsProblem,
  weeksToImportTopics,
  type ImportTopic,
  type ImportWeek,
  type WeekEntry,
} from '../utils/schemeImportTables';

export type DocumentPhase = 'idle' | 'parsing' | 'review' | 'error';

/** The filter of the open dialog: the documents the parser reads. */
export const SCHEME_DOCUMENT_FILTER = {
  name: 'Scheme of Work Document',
  extensions: ['pdf', 'docx', 'xlsx', 'xls', 'csv'],
};

/** Reading a document is one step that cannot stop part-way; a cancel takes effect when it ends. */
export const SCHEME_PARSE_STOPS_AT_STEP = 'Stopping once this document has been read. Nothing is imported.';

/**
 * A scheme-of-work document chosen on this computer and under review: read once when chosen, its
 * tables kept so that switching between them reads nothing again.
 */
export function useSchemeDocument() {
  const [phase, setPhase] = useState<DocumentPhase>('idle');
  const [fileName, setFileName] = useState<string | null>(null);
  const [tables, setTables] = useState<WeekEntry[][]>([]);
  const [tableIndex, setTableIndex] = useState(0);
  const [weeks, setWeeks] = useState<ImportWeek[]>([]);
  const [parseError, setParseError] = useState<string | null>(null);
  /** The reading of the chosen file, for its progress notice. */
  const parsing = useProgressJob();

  const chooseDocument = useCallback(
    async (columnsBox: string) => {
      setParseError(null);
      const labels = columnLabels(columnsBox);
      const problem = columnLabelsProblem(labels);
      if (problem) {
        setParseError(problem);
        return;
      }
      try {
        const { openDialog, readFile } = await import('@/core/native/services');
        const path = await openDialog({ multiple: false, filters: [SCHEME_DOCUMENT_FILTER] });
        if (!path) return;
        const name = path.split(/[/\\]/).pop() ?? path;
        setFileName(name);
        setPhase('parsing');
        const outcome = await parsing.run(
          `Parsing ${name}…`,
          async ({ signal }) => {
            const bytes = await readFile(path);
            stopIfCancelled(signal);
            const tables = await parseSchemeOfWorkDocument(
              bytes.slice().buffer as ArrayBuffer,
              name,
              labels.length > 0 ? labels : null,
            );
            // What was read after a cancel is dropped, not put up for review.
            stopIfCancelled(signal);
            return tables;
          },
          { stopsAtStep: SCHEME_PARSE_STOPS_AT_STEP },
        );
        if (outcome.cancelled) {
          setFileName(null);
          setPhase('idle');
          return;
        }
        const found = outcome.value;
        setTables(found);
        setTableIndex(0);
        setWeeks(weeksToImportTopics(found[0]));
        setPhase('review');
      } catch (error) {
        console.error('[SchemeOfWorkImportPanel] parse failed:', error);
        setParseError(errorText(error, 'Could not read this document.'));
        setPhase('error');
      }
    },
    [parsing.run],
  );

  const chooseTable = useCallback(
    (index: number) => {
      if (!tables[index]) return;
      setTableIndex(index);
      setWeeks(weeksToImportTopics(tables[index]));
    },
    [tables],
  );

  const updateStrand = useCallback(
    (weekNumber: number, index: number, changes: Partial<Pick<ImportTopic, 'title' | 'objective'>>) =>
      setWeeks((current) => updateImportTopic(current, weekNumber, index, changes)),
    [],
  );

  const removeStrand = useCallback(
    (weekNumber: number, index: number) => setWeeks((current) => removeImportTopic(current, weekNumber, index)),
    [],
  );

  /** Back to the upload prompt, forgetting the file, its tables, the weeks and any parse error. */
  const reset = useCallback(() => {
    setPhase('idle');
    setFileName(null);
    setTables([]);
    setTableIndex(0);
    setWeeks([]);
    setParseError(null);
  }, []);

  return {
    phase,
    fileName,
    tables,
    tableIndex,
    weeks,
    parseError,
    parsing,
    chooseDocument,
    chooseTable,
    updateStrand,
    removeStrand,
    reset,
  };
}
