import { KitDialog } from '@/core/ui/compact/kit';
import { useApolloClient } from '@apollo/client';
import { useEffect, useRef, useState } from 'react';
import { DB } from '@/core/data/DB';
import { useLoadFromDB } from '@/core/data/useLoadFromDB';
import { formatDate } from '@/core/ui/compact/kitHelpers';
import { useNotify } from '@/core/ui/kit/useNotify';
import { GENERATE_EXAM_ACCESS_CODES, type AccessCode } from '../api/examDetailOperations';
import { codeLines, generatedToast, panelCodeRequest, usesText } from '../utils/accessCodes';
import { graphQLErrorMessage } from '../utils/examRecords';
import styles from './Exam.module.css';
import detail from './ExamDetail.module.css';

const COPIED_MS = 1_500;

/** The administrator's codes of one paper: make a batch, list them, copy them to hand out. */
export function ExamAccessCodesPanel({
  examType,
  onClose,
}: {
  examType: { id: string; type?: string | null };
  onClose: () => void;
}) {
  const client = useApolloClient();
  const notify = useNotify();
  const { items, loading, reload } = useLoadFromDB<AccessCode>({
    store: 'exam_access_codes',
    filters: { examTypeId: examType.id },
    pageSize: 200,
    orderBy: 'created_at DESC',
  });
  const [count, setCount] = useState('1');
  const [uses, setUses] = useState('1');
  const [expires, setExpires] = useState('');
  const [generating, setGenerating] = useState(false);
  const [copiedId, setCopiedId] = useState<string | null>(null);
  const copiedTimer = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  const generate = async () => {
    const asked = panelCodeRequest(count, uses, expires);
    if ('problem' in asked) {
      notify('error', asked.problem);
      return;
    }
    setGenerating(true);
    try {
      const { data } = await client.mutate({
        mutation: GENERATE_EXAM_ACCESS_CODES,
        variables: { input: { examTypeId: examType.id, ...asked.request } },
      });
      const made = data?.generateExamAccessCodes ?? [];
      await DB.bulkPut(
        'exam_access_codes',
        made.map((code) => ({
          id: code.id,
          code: code.code,
          examTypeId: code.examType?.id ?? examType.id,
          examId: code.exam?.id ?? null,
          schoolId: code.school?.id ?? null,
          maxUses: code.maxUses,
          usesCount: code.usesCount,
          isActive: code.isActive,
          expiresAt: code.expiresAt,
          updatedAt: code.updatedAt,
        })),
        false,
      );
      notify('success', generatedToast(made.length));
      await reload();
    } catch (failure) {
      notify('error', graphQLErrorMessage(failure) || 'Failed to generate exam codes');
    } finally {
      setGenerating(false);
    }
  };

  const copyAll = async () => {
    await navigator.clipboard.writeText(codeLines(items));
    notify('success', 'Copied all codes');
  };

  const copyOne = async (code: AccessCode) => {
    await navigator.clipboard.writeText(code.code);
    setCopiedId(code.id);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopiedId(null), COPIED_MS);
  };

  const title = `Exam Codes — ${examType.type ?? ''}`;
  return (
    <KitDialog
      className={`${styles.dialog} ${detail.tallDialog}`}
      backdropClassName={styles.backdrop}
      label={title}
      onClose={onClose}
    >
      <div className={styles.dialogHead}>
        <h2 className={styles.title}>{title}</h2>
        <button type="button" aria-label="Close" onClick={onClose}>
          ×
        </button>
      </div>
      <label className={styles.field}>
        How many codes?
        <input type="number" min={1} value={count} onChange={(event) => setCount(event.target.value)} />
      </label>
      <label className={styles.field}>
        Uses per code
        <input type="number" min={1} value={uses} onChange={(event) => setUses(event.target.value)} />
      </label>
      <label className={styles.field}>
        Expires (optional)
        <input type="date" value={expires} onChange={(event) => setExpires(event.target.value)} />
      </label>
      <div className={styles.dialogActions}>
        <button type="button" disabled={generating} onClick={() => void generate()}>
          {generating ? 'Generating…' : 'Generate Codes'}
        </button>
        {items.length > 0 && (
          <button type="button" onClick={() => void copyAll()}>
            Copy All
          </button>
        )}
      </div>
      <h3>{`Existing codes (${items.length})`}</h3>
      {loading && items.length === 0 ? (
        <p>Loading…</p>
      ) : items.length === 0 ? (
        <p>No codes generated yet for this paper.</p>
      ) : (
        <ul className={detail.codes}>
          {items.map((code) => (
            <li key={code.id} data-testid="access-code">
              <span className={detail.code}>{code.code}</span>
              <button type="button" onClick={() => void copyOne(code)}>
                {copiedId === code.id ? 'Copied!' : 'Copy'}
              </button>
              <span>Uses {usesText(code, ' / ')}</span>
              <span>Status {code.isActive === false ? 'Inactive' : 'Active'}</span>
              {code.expiresAt && <span>Expires {formatDate(code.expiresAt)}</span>}
            </li>
          ))}
        </ul>
      )}
      <div className={styles.dialogActions}>
        <button type="button" onClick={onClose}>
          Close
        </button>
      </div>
    </KitDialog>
  );
}
