import { useApolloClient, useQuery } from '@apollo/client';
import { useState } from 'react';
import { KitBadge, KitButton, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { formatDate, useRunMutation } from '@/core/ui/compact/kitHelpers';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  ADMISSION_ACCESS_CODES,
  ENTRANCE_EXAM_PAPERS,
  MAKE_ACCESS_CODES,
  type AccessCode,
} from '../api/examDetailOperations';
import {
  ACCESS_CODE_STATE_LABELS,
  ACCESS_CODE_STATE_TONES,
  accessCodeState,
  codeLines,
  ENTRANCE_MAX_CODES,
  entranceCodeRequest,
  unusedCodes,
  usesText,
} from '../utils/accessCodes';
import styles from './ExamDetail.module.css';

const NO_ENTRANCE_EXAM =
  'There is no entrance exam yet. The admin sets one up under Exams (category: Entrance); its papers then appear here.';

const COLUMNS: ReadonlyArray<KitColumn<AccessCode & Record<string, unknown>>> = [
  { head: 'Code', cell: (code) => <strong>{code.code}</strong> },
  { head: 'Used', cell: (code) => usesText(code, ' of ') },
  { head: 'Valid until', cell: (code) => formatDate(code.expiresAt) || 'No end date' },
  {
    head: 'Status',
    cell: (code) => {
      const state = accessCodeState(code);
      return <KitBadge tone={ACCESS_CODE_STATE_TONES[state]}>{ACCESS_CODE_STATE_LABELS[state]}</KitBadge>;
    },
  },
];

/** The admissions desk's "Access codes" tab: codes for the entrance exam's papers, straight from the server. */
export function EntranceExamCodes() {
  const client = useApolloClient();
  const run = useRunMutation();
  const notify = useNotify();
  const papers = useQuery(ENTRANCE_EXAM_PAPERS, { fetchPolicy: 'network-only' });
  const [picked, setPicked] = useState('');
  const [count, setCount] = useState('10');
  const [uses, setUses] = useState('1');
  const [validUntil, setValidUntil] = useState('');
  const [making, setMaking] = useState(false);
  const list = papers.data?.entranceExamPapers ?? [];
  const paperId = picked || list[0]?.id || '';
  const codes = useQuery(ADMISSION_ACCESS_CODES, {
    variables: { input: { examTypeId: paperId, limit: ENTRANCE_MAX_CODES } },
    fetchPolicy: 'network-only',
    skip: !paperId,
  });

  if (!papers.loading && list.length === 0) {
    return <p className={styles.muted}>{papers.error?.message || NO_ENTRANCE_EXAM}</p>;
  }
  const rows = (codes.data?.examAccessCodes.items ?? []) as Array<AccessCode & Record<string, unknown>>;
  const unused = unusedCodes(rows);

  const make = async () => {
    const { count: n, maxUsesPerCode, expiresAt } = entranceCodeRequest(count, uses, validUntil);
    setMaking(true);
    try {
      const done = await run(
        client.mutate({
          mutation: MAKE_ACCESS_CODES,
          variables: { input: { examTypeId: paperId, count: n, maxUsesPerCode, ...(expiresAt ? { expiresAt } : {}) } },
          errorPolicy: 'all',
        }),
        `${n} codes made`,
      );
      if (done) await codes.refetch();
    } finally {
      setMaking(false);
    }
  };

  const copyUnused = async () => {
    await navigator.clipboard.writeText(codeLines(unused));
    notify('success', `${unused.length} unused codes copied`);
  };

  return (
    <section className={styles.page} aria-label="Access codes">
      <div className={styles.holdForm}>
        <label>
          Entrance exam paper
          <select value={paperId} onChange={(event) => setPicked(event.target.value)}>
            {list.map((paper) => (
              <option key={paper.id} value={paper.id}>
                {paper.name}
              </option>
            ))}
          </select>
        </label>
        <label>
          How many codes
          <input
            type="number"
            min={1}
            max={ENTRANCE_MAX_CODES}
            value={count}
            onChange={(event) => setCount(event.target.value)}
          />
        </label>
        <label>
          Uses per code
          <input type="number" min={1} value={uses} onChange={(event) => setUses(event.target.value)} />
        </label>
        <label>
          Valid until (optional)
          <input type="date" value={validUntil} onChange={(event) => setValidUntil(event.target.value)} />
        </label>
        <KitButton disabled={!paperId || making} onClick={() => void make()}>
          {making ? 'Making…' : 'Make codes'}
        </KitButton>
        {unused.length > 0 && (
          <KitButton kind="ghost" onClick={() => void copyUnused()}>
            Copy unused codes
          </KitButton>
        )}
      </div>
      <p className={styles.muted}>
        A candidate types a code into the exam app, enters their name, and sits this paper. Give each candidate their
        own code.
      </p>
      <KitTable
        columns={COLUMNS}
        rows={rows}
        state={{ loading: codes.loading, error: codes.error }}
        empty="No codes for this paper yet."
      />
    </section>
  );
}
