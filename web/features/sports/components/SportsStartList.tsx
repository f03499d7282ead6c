import { KitButton, KitInput, KitSelect, KitTable, type KitColumn } from '@/core/ui/compact/kit';
import { SET_SPORTS_EVENT_LANES } from '../api/meetParts';
import type { SportsEntry, SportsEvent } from '../api/sportsTypes';
import { useKeptEdits } from '../hooks/useKeptEdits';
import { useSportsMeet } from '../hooks/useSportsMeet';
import {
  laneConflicts,
  laneDigits,
  laneInputs,
  numberTheLanes,
  spreadAcrossHeats,
  startListOf,
  type StartListValue,
} from '../utils/startList';
import { AthleteHouse, bibPrefix } from './AthleteHouse';
import { SportsCard } from './SportsCard';
import { SportsNoAccess } from './SportsNoAccess';
import styles from './Sports.module.css';

export const LANE_TAKEN = 'Two athletes are in the same lane of the same heat.';
type Row = SportsEntry & Record<string, unknown>;

/** The saved start list of one heat (or of the entries without one), by lane with the undecided last. */
function HeatCard({ title, entries }: { title: string; entries: SportsEntry[] }) {
  if (entries.length === 0) return null;
  const byLane = [...entries].sort((a, b) => (a.lane ?? Infinity) - (b.lane ?? Infinity));
  return (
    <SportsCard title={title}>
      <ul className={styles.plainList}>
        {byLane.map((entry) => (
          <li key={entry.id} className={styles.option}>
            <span>Lane {entry.lane ?? '—'}</span>
            <span>
              {bibPrefix(entry.athlete)}
              {entry.athlete?.name}
            </span>
            <AthleteHouse athlete={entry.athlete} />
          </li>
        ))}
      </ul>
    </SportsCard>
  );
}

/** Each entry's heat and lane: edited locally, checked for lanes used twice, saved whole. */
export function SportsStartList({ event }: { event: SportsEvent }) {
  const { access, busy, run, notify } = useSportsMeet();
  const { value, setValue, changed, undo, saved } = useKeptEdits<StartListValue>(startListOf(event));
  if (event.entries.length === 0) {
    return (
      <SportsCard title="Start list">
        <p className={styles.muted}>Nobody is entered in this event. Add entries under Events first.</p>
      </SportsCard>
    );
  }
  const conflicts = laneConflicts(event, value);
  const heats = [...event.heats].sort((a, b) => a.order - b.order);
  const choose = (entryId: string, patch: Partial<StartListValue[string]>) =>
    setValue((v) => ({ ...v, [entryId]: { ...v[entryId], ...patch } }));
  const save = async () => {
    if (conflicts.size > 0) return notify('error', LANE_TAKEN);
    const sent = value;
    const entries = laneInputs(event, sent);
    if (await run(SET_SPORTS_EVENT_LANES, { eventId: event.id, entries }, 'Start list saved.')) saved(sent);
  };
  const editing = access.canOperate;
  const heatName = (id: string) => heats.find((h) => h.id === id)?.name ?? '—';
  const columns: Array<KitColumn<Row>> = [
    { head: 'Bib', cell: (entry) => entry.athlete?.bibNumber ?? '' },
    { head: 'Athlete', cell: (entry) => entry.athlete?.name ?? '' },
    { head: 'House', cell: (entry) => <AthleteHouse athlete={entry.athlete} /> },
    {
      head: 'Heat',
      cell: (entry) =>
        editing ? (
          <KitSelect
            aria-label={`Heat for ${entry.athlete?.name ?? ''}`}
            value={value[entry.id]?.heatId ?? ''}
            disabled={heats.length === 0}
            placeholder={heats.length ? 'None' : 'No heats'}
            options={heats.map((h) => [h.id, h.name] as const)}
            onChange={(e) => choose(entry.id, { heatId: e.target.value })}
          />
        ) : (
          heatName(value[entry.id]?.heatId ?? '')
        ),
    },
    {
      head: 'Lane',
      cell: (entry) => {
        const lane = value[entry.id]?.lane ?? '';
        const taken = conflicts.has(entry.id);
        return (
          <span className={styles.chip}>
            {editing ? (
              <KitInput
                aria-label={`Lane for ${entry.athlete?.name ?? ''}`}
                inputMode="numeric"
                className={`${styles.laneInput} ${taken ? styles.conflict : ''}`}
                aria-invalid={taken}
                value={lane}
                onChange={(e) => choose(entry.id, { lane: laneDigits(e.target.value) })}
              />
            ) : (
              lane || '—'
            )}
            {taken && <span className={styles.danger}> lane taken</span>}
          </span>
        );
      },
    },
  ];
  const unplaced = event.entries.filter((e) => !e.heat || !heats.some((h) => h.id === e.heat!.id));
  return (
    <>
      <SportsCard title="Heats and lanes">
        {editing && (
          <div className={styles.line}>
            {heats.length > 1 && (
              <KitButton kind="ghost" disabled={busy} onClick={() => setValue(() => spreadAcrossHeats(event))}>
                Spread across heats
              </KitButton>
            )}
            <KitButton kind="ghost" disabled={busy} onClick={() => setValue((v) => numberTheLanes(event, v))}>
              Number the lanes
            </KitButton>
          </div>
        )}
        <KitTable columns={columns} rows={event.entries as Row[]} />
        {editing ? (
          <>
            <div className={styles.line}>
              <KitButton disabled={busy || !changed} onClick={() => void save()}>
                {busy ? 'Saving…' : 'Save start list'}
              </KitButton>
              {changed && (
                <KitButton kind="ghost" onClick={undo}>
                  Undo
                </KitButton>
              )}
            </div>
            <p className={styles.muted}>
              A lane can be used once in each heat. Leave a lane empty if it isn&apos;t decided.
            </p>
          </>
        ) : (
          <SportsNoAccess what="set heats and lanes" />
        )}
      </SportsCard>
      {heats.map((heat) => (
        <HeatCard key={heat.id} title={heat.name} entries={event.entries.filter((e) => e.heat?.id === heat.id)} />
      ))}
      <HeatCard title={heats.length ? 'No heat yet' : 'Start list'} entries={unplaced} />
    </>
  );
}
