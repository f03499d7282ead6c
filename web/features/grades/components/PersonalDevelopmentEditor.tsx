import { useEffect, useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import { KitButton } from '@/core/ui/compact/kit';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  checkDaysPresent,
  checkTotalAttendance,
  commonValue,
  EXTRACURRICULAR_ITEMS,
  MIN_TOTAL_ATTENDANCE,
  PERSONAL_DEVELOPMENT_GROUPS,
  ratedTraitCount,
  RATING_SCALE,
  setOnTicked,
  TRAIT_COUNT,
  traitLabel,
  type DevelopmentReport,
} from '../utils/personalDevelopment';
import styles from './PersonalDevelopment.module.css';

type Update = (reports: DevelopmentReport[]) => DevelopmentReport[];

/** The ratings of the ticked students' reports; attendance and the note when only one is ticked. */
export function DevelopmentEditor({
  reports,
  ticked,
  maxAttendance,
  onChange,
}: {
  reports: readonly DevelopmentReport[];
  ticked: ReadonlySet<string>;
  maxAttendance: number;
  onChange: (update: Update) => void;
}) {
  if (reports.length === 0) {
    return (
      <section className={styles.editor} aria-label="Ratings">
        <h2>Pick a student</h2>
        <p className={styles.muted}>
          Click a name to rate that student. Tick several to give them the same ratings; their attendance and remark are
          edited one student at a time.
        </p>
      </section>
    );
  }
  const single = reports.length === 1 ? reports[0] : null;
  const set = (group: string, field: string, value: unknown) =>
    onChange((all) => setOnTicked(all, ticked, group, field, value));
  const name = single ? titleCase(`${single.student?.firstName ?? ''} ${single.student?.lastName ?? ''}`) : '';
  return (
    <section className={styles.editor} aria-label="Ratings">
      <h2>{single ? name : `${reports.length} students`}</h2>
      <p className={styles.muted}>
        {single
          ? `${ratedTraitCount(single)} of ${TRAIT_COUNT} traits rated`
          : 'A rating you pick here is given to every ticked student. Blank means they differ.'}
      </p>
      {single && <AttendanceSection key={`a-${single.id}`} report={single} max={maxAttendance} set={set} />}
      {single && <NoteSection key={`n-${single.id}`} report={single} set={set} />}
      {PERSONAL_DEVELOPMENT_GROUPS.map((group) => (
        <fieldset key={group.key} className={styles.group}>
          <legend>{group.title}</legend>
          <div className={styles.scaleHead}>
            <span />
            {RATING_SCALE.map(([n, label]) => (
              <span key={n} title={label}>
                {n} {label}
              </span>
            ))}
          </div>
          {group.traits.map((trait) => {
            const shown = commonValue(reports, group.key, trait);
            const label = traitLabel(trait);
            return (
              <div key={trait} className={styles.traitRow}>
                <span>{label}</span>
                {RATING_SCALE.map(([n, scale]) => (
                  <button
                    key={n}
                    type="button"
                    title={scale}
                    aria-label={`${label}: ${scale}`}
                    aria-pressed={shown === n}
                    className={shown === n ? styles.rateOn : styles.rate}
                    onClick={() => set(group.key, trait, n)}
                  >
                    {n}
                  </button>
                ))}
              </div>
            );
          })}
        </fieldset>
      ))}
      <fieldset className={styles.group}>
        <legend>Extracurricular activities</legend>
        {EXTRACURRICULAR_ITEMS.map((item) => {
          const shown = commonValue(reports, 'extracurricularActivities', item.key);
          return (
            <div key={item.key} className={styles.traitRow}>
              <span>{item.label}</span>
              {item.values.map((value) => (
                <button
                  key={value}
                  type="button"
                  aria-label={`${item.label}: ${titleCase(value)}`}
                  aria-pressed={shown === value}
                  className={shown === value ? styles.rateOn : styles.rate}
                  onClick={() => set('extracurricularActivities', item.key, value)}
                >
                  {titleCase(value)}
                </button>
              ))}
            </div>
          );
        })}
      </fieldset>
    </section>
  );
}

function AttendanceSection({
  report,
  max,
  set,
}: {
  report: DevelopmentReport;
  max: number;
  set: (group: string, field: string, value: unknown) => void;
}) {
  const notify = useNotify();
  const [manual, setManual] = useState(false);
  const total = report.attendance?.totalDays ?? null;
  const present = report.attendance?.daysPresent ?? null;
  const [totalText, setTotalText] = useState(String(total ?? MIN_TOTAL_ATTENDANCE));
  const [presentText, setPresentText] = useState(String(present ?? 0));
  useEffect(() => setTotalText(String(total ?? MIN_TOTAL_ATTENDANCE)), [total]);
  useEffect(() => setPresentText(String(present ?? 0)), [present]);

  // A typed value is taken when the field is left: a refused one shows why and the field goes back.
  const commitTotal = () => {
    const checked = checkTotalAttendance(totalText, max);
    if ('error' in checked) {
      notify('error', checked.error);
      setTotalText(String(total ?? MIN_TOTAL_ATTENDANCE));
    } else if (checked.value !== total) set('attendance', 'totalDays', checked.value);
  };
  const commitPresent = () => {
    const checked = checkDaysPresent(presentText, total);
    if ('error' in checked) {
      notify('error', checked.error);
      setPresentText(String(present ?? 0));
    } else if (checked.value !== present) set('attendance', 'daysPresent', checked.value);
  };
  const onEnter = (commit: () => void) => (event: React.KeyboardEvent) => event.key === 'Enter' && commit();

  return (
    <div className={styles.group}>
      <h3>Attendance</h3>
      <label className={styles.field}>
        Change Type
        <select value={manual ? 'manual' : 'auto'} onChange={(event) => setManual(event.target.value === 'manual')}>
          <option value="auto">Auto</option>
          <option value="manual">Manual</option>
        </select>
      </label>
      {manual && (
        <>
          <label className={styles.field}>
            Total Attendance
            <input
              type="number"
              placeholder="Attendance"
              min={MIN_TOTAL_ATTENDANCE}
              max={max}
              value={totalText}
              onChange={(event) => setTotalText(event.target.value)}
              onBlur={commitTotal}
              onKeyDown={onEnter(commitTotal)}
            />
          </label>
          <label className={styles.field}>
            Days Present
            <input
              type="number"
              placeholder="Days Present"
              value={presentText}
              onChange={(event) => setPresentText(event.target.value)}
              onBlur={commitPresent}
              onKeyDown={onEnter(commitPresent)}
            />
          </label>
        </>
      )}
    </div>
  );
}

function NoteSection({
  report,
  set,
}: {
  report: DevelopmentReport;
  set: (group: string, field: string, value: unknown) => void;
}) {
  const [editing, setEditing] = useState(false);
  const note = report.remarks?.behavioralNote ?? '';
  return (
    <div className={styles.group}>
      <h3>Behavioural Note</h3>
      {editing ? (
        <>
          <textarea
            aria-label="Behavioural Note"
            rows={3}
            value={note}
            autoFocus
            onChange={(event) => set('remarks', 'behavioralNote', event.target.value.trim())}
            onBlur={() => setEditing(false)}
          />
          <KitButton onClick={() => setEditing(false)}>Save</KitButton>
        </>
      ) : (
        <>
          <p>{note}</p>
          <KitButton kind="ghost" onClick={() => setEditing(true)}>
            Edit
          </KitButton>
        </>
      )}
    </div>
  );
}
