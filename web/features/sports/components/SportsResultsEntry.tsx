import { KitButton, KitInput, KitSelect, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { SAVE_SPORTS_EVENT_RESULTS } from '../api/meetParts';
import type { SportsEntry, SportsEvent, SportsMeet } from '../api/sportsTypes';
import { useKeptEdits } from '../hooks/useKeptEdits';
import { useSportsMeet } from '../hooks/useSportsMeet';
import {
  placedCount,
  positionsOffered,
  resultInputs,
  resultsOf,
  scorePreview,
  type ResultsValue,
} from '../utils/resultsEntry';
import { formatResultValue, MEDAL_SIGNS, ordinal } from '../utils/sportsFormat';
import { AthleteHouse } from './AthleteHouse';
import { SportsCard } from './SportsCard';
import { SportsNoAccess } from './SportsNoAccess';
import styles from './Sports.module.css';

export const RESULTS_SAVED = 'Results saved. The standings are updated.';
const VALUE_HEADINGS: Readonly<Record<string, string>> = { TIME: 'Seconds', DISTANCE: 'Metres', POINTS: 'Score' };
type Row = SportsEntry & Record<string, unknown>;

/** Each entry's position and value, the medals and points they would earn, and saving the event's results. */
export function SportsResultsEntry({ event, meet }: { event: SportsEvent; meet: SportsMeet }) {
  const { access, busy, run } = useSportsMeet();
  const { value, setValue, changed, undo, saved } = useKeptEdits<ResultsValue>(resultsOf(event));
  if (event.entries.length === 0) {
    return <p className={styles.muted}>Nobody is entered in this event. Add entries under Events first.</p>;
  }
  const editing = access.canOperate;
  const positions = positionsOffered(event.entries.length).map((p) => [String(p), ordinal(p)] as const);
  const choose = (entryId: string, patch: Partial<ResultsValue[string]>) =>
    setValue((v) => ({ ...v, [entryId]: { ...{ position: '', value: '' }, ...v[entryId], ...patch } }));
  const name = (entry: SportsEntry) => entry.athlete?.name ?? '';
  const columns: Array<KitColumn<Row>> = [
    { head: 'Bib', cell: (entry) => entry.athlete?.bibNumber ?? '' },
    { head: 'Athlete', cell: name },
    { head: 'House', cell: (entry) => <AthleteHouse athlete={entry.athlete} /> },
    {
      head: 'Position',
      cell: (entry) => {
        const position = value[entry.id]?.position ?? '';
        return editing ? (
          <KitSelect
            aria-label={`Position of ${name(entry)}`}
            value={position}
            placeholder="No result"
            options={positions}
            onChange={(e) => choose(entry.id, { position: e.target.value, ...(e.target.value ? {} : { value: '' }) })}
          />
        ) : position ? (
          ordinal(Number(position))
        ) : (
          '—'
        );
      },
    },
    {
      head: `${VALUE_HEADINGS[event.resultUnit] ?? 'Value'} (optional)`,
      cell: (entry) => {
        const choice = value[entry.id] ?? { position: '', value: '' };
        return editing ? (
          <KitInput
            aria-label={`Value of ${name(entry)}`}
            type="number"
            min={0}
            step={0.01}
            className={styles.laneInput}
            disabled={!choice.position}
            value={choice.value}
            onChange={(e) => choose(entry.id, { value: e.target.value })}
          />
        ) : (
          formatResultValue(choice.value === '' ? null : Number(choice.value), event.resultUnit)
        );
      },
    },
    {
      head: 'Points',
      cell: (entry) => {
        const position = Number(value[entry.id]?.position || 0);
        if (!position) return '';
        const { medal, points } = scorePreview(position, !!entry.athlete?.house, meet.pointsTable);
        return `${medal ? `${MEDAL_SIGNS[medal]} ` : ''}${points}`;
      },
    },
  ];
  const placed = placedCount(value);
  const total = event.entries.length;
  return (
    <SportsCard title="Results">
      <KitTable columns={columns} rows={event.entries as Row[]} />
      {editing ? (
        <>
          <div className={styles.line}>
            <KitButton
              disabled={busy || !changed}
              onClick={async () => {
                const sent = value;
                const results = resultInputs(event, sent);
                if (await run(SAVE_SPORTS_EVENT_RESULTS, { eventId: event.id, results }, RESULTS_SAVED)) saved(sent);
              }}
            >
              {busy ? 'Saving…' : 'Save results'}
            </KitButton>
            {changed && (
              <KitButton kind="ghost" onClick={undo}>
                Undo
              </KitButton>
            )}
          </div>
          <p className={styles.muted}>
            {placed} of {total} placed.{placed === total ? ' Saving marks the event completed.' : ''} Give two athletes
            the same position for a tie. Guests score no house points.
          </p>
        </>
      ) : (
        <SportsNoAccess what="enter results" />
      )}
    </SportsCard>
  );
}
