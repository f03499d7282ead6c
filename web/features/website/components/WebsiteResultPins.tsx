import { useQuery } from '@apollo/client';
import { useMemo, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { KitField, KitInput, KitSelect, kitStyles } from '@/core/ui/compact/kit';
import { GENERATE_RESULT_PINS, GET_RESULT_PIN_BATCHES, type GeneratedBatch } from '../api/resultPins';
import { useWebsite } from '../hooks/useWebsite';
import { useWebsiteMutation } from '../hooks/useWebsiteMutation';
import { expiryOf } from '../utils/resultCards';
import { NewPinBatch } from './NewPinBatch';
import { PinBatches } from './PinBatches';
import { WebsiteScreen } from './WebsiteScreen';
import styles from './WebsiteResultPins.module.css';

export const PIN_COUNT_MAX = 2000;
export const PIN_USES_MAX = 100;
export const PIN_LABEL_MAX = 80;

interface SchoolForCards {
  name?: string;
  session?: { terms?: Array<{ id?: string; _id?: string; name?: string }> } | null;
}

const wholeIn = (text: string, min: number, max: number) => {
  const n = Number(text);
  return text.trim() !== '' && Number.isInteger(n) && n >= min && n <= max;
};

/** The school's name and the current session's terms, from the signed-in school's record. */
function useSchoolForCards() {
  const school = useAppSelector((state) => state.school.school) as SchoolForCards | null | undefined;
  const terms = useMemo(
    () =>
      (school?.session?.terms ?? []).map((t) => [t.id ?? t._id ?? '', t.name ?? ''] as const).filter(([id]) => !!id),
    [school],
  );
  return { schoolName: school?.name ?? '', terms };
}

function GenerateForm({ onGenerated }: { onGenerated: (batch: GeneratedBatch) => void }) {
  const { terms } = useSchoolForCards();
  const mutate = useWebsiteMutation();
  const [count, setCount] = useState('100');
  const [maxUses, setMaxUses] = useState('5');
  const [termId, setTermId] = useState('');
  const [expires, setExpires] = useState('');
  const [label, setLabel] = useState('');
  const [running, setRunning] = useState(false);

  const countNumber = Number(count);
  const countMissing = count.trim() === '' || !Number.isFinite(countNumber) || countNumber === 0;
  const problem = countMissing
    ? null
    : !wholeIn(count, 1, PIN_COUNT_MAX)
      ? `Make between 1 and ${PIN_COUNT_MAX.toLocaleString('en-GB')} cards at a time.`
      : !wholeIn(maxUses, 1, PIN_USES_MAX)
        ? `Uses per card must be between 1 and ${PIN_USES_MAX}.`
        : null;

  const generate = async () => {
    setRunning(true);
    try {
      const data = await mutate(GENERATE_RESULT_PINS, {
        input: {
          count: countNumber,
          maxUses: Number(maxUses),
          termId: termId || null,
          expiresAt: expiryOf(expires),
          label: label.trim() || null,
        },
      });
      if (data) onGenerated(data.generateResultPins);
    } finally {
      setRunning(false);
    }
  };

  return (
    <section className={styles.card} aria-label="Generate cards">
      <h2 className={styles.cardTitle}>Generate cards</h2>
      <form
        className={styles.form}
        onSubmit={(e) => {
          e.preventDefault();
          void generate();
        }}
      >
        <KitField label="How many cards">
          <KitInput
            type="number"
            min={1}
            max={PIN_COUNT_MAX}
            required
            value={count}
            onChange={(e) => setCount(e.target.value)}
          />
        </KitField>
        <KitField label="Uses per card" hint="Each result opened uses the card once.">
          <KitInput
            type="number"
            min={1}
            max={PIN_USES_MAX}
            value={maxUses}
            onChange={(e) => setMaxUses(e.target.value)}
          />
        </KitField>
        <KitField label="Term">
          <KitSelect
            value={termId}
            placeholder="Any published term"
            options={terms}
            onChange={(e) => setTermId(e.target.value)}
          />
        </KitField>
        <KitField label="Expires on" hint="Optional">
          <KitInput type="date" value={expires} onChange={(e) => setExpires(e.target.value)} />
        </KitField>
        <KitField label="Label" hint="Optional, for your records">
          <KitInput
            value={label}
            maxLength={PIN_LABEL_MAX}
            placeholder="First term 2026"
            onChange={(e) => setLabel(e.target.value)}
          />
        </KitField>
        {problem && (
          <p className={styles.problem} role="alert">
            {problem}
          </p>
        )}
        <button
          type="submit"
          className={`${kitStyles.btn} ${kitStyles['btn-primary']}`}
          disabled={running || countMissing || !!problem}
        >
          {running ? 'Generating…' : 'Generate'}
        </button>
      </form>
    </section>
  );
}

/** Result checker PINs: generate cards, print or export a new batch once, and follow each batch's use. */
export function WebsiteResultPins() {
  const { site } = useWebsite();
  const { schoolName } = useSchoolForCards();
  const batches = useQuery(GET_RESULT_PIN_BATCHES, { fetchPolicy: 'network-only' });
  const [fresh, setFresh] = useState<GeneratedBatch | null>(null);
  const checkerOff = site?.draft?.sections?.showResultChecker !== true;

  return (
    <div className={styles.screen}>
      <WebsiteScreen
        title="Result checker PINs"
        lead="Parents enter the student ID, the card's serial and PIN on your website's “Check result” page to see published report cards."
      >
        {checkerOff && (
          <p className={`${styles.notice} ${styles.noPrint}`} role="note">
            The result checker is switched off on your website. Turn it on in Look &amp; settings, then publish.
          </p>
        )}
        {fresh ? (
          <NewPinBatch
            batch={fresh}
            sheet={{ schoolName, siteUrl: site?.siteUrl ?? '', pins: fresh.pins }}
            onDone={() => setFresh(null)}
          />
        ) : (
          <GenerateForm
            onGenerated={(made) => {
              setFresh(made);
              void batches.refetch().catch(() => undefined);
            }}
          />
        )}
        <PinBatches query={batches} />
      </WebsiteScreen>
    </div>
  );
}
