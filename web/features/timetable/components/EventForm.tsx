import { useEffect, useMemo, useRef, useState } from 'react';
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import { idOf } from '../utils/availability';
import type { PeriodEvent } from '../utils/week';
import styles from './AdminTimetables.module.css';

export interface NamedOption {
  id: string;
  name?: string;
  firstName?: string;
  lastName?: string;
  assignments?: Array<{ teacher?: { id: string; firstName?: string; lastName?: string } | null }> | string;
}

export interface EventFormProps {
  setShowEventForm: (show: boolean) => void;
  subjects: NamedOption[];
  teachers: NamedOption[];
  facilities: NamedOption[];
  /** The period's first event as it stands. */
  formattedEvent: PeriodEvent | undefined;
  /** Stores the event as the period's first event. */
  addToEvent: (event: PeriodEvent) => void;
  events: PeriodEvent[];
  setShowPeriodEventBtn?: (show: boolean) => void;
}

type Kind = '' | 'lecture' | 'custom';

const byName = (a: NamedOption, b: NamedOption) => (a.name ?? '').localeCompare(b.name ?? '');

function assignedTeachers(subject: NamedOption | undefined): NamedOption[] {
  const raw = subject?.assignments;
  const list = typeof raw === 'string' ? (JSON.parse(raw || '[]') as NamedOption['assignments']) : raw;
  const seen = new Map<string, NamedOption>();
  for (const assignment of Array.isArray(list) ? list : []) {
    if (assignment?.teacher?.id) seen.set(assignment.teacher.id, assignment.teacher);
  }
  return [...seen.values()];
}

/** The pop-up that sets a period's first event: a lecture of a subject or a custom school event. */
export function EventForm({
  setShowEventForm,
  subjects,
  teachers,
  facilities,
  formattedEvent,
  addToEvent,
  setShowPeriodEventBtn,
}: EventFormProps) {
  const initial = formattedEvent ?? {};
  const [kind, setKind] = useState<Kind>(idOf(initial.subject) ? 'lecture' : initial.event ? 'custom' : '');
  const [event, setEvent] = useState(initial.event ?? '');
  const [subject, setSubject] = useState(idOf(initial.subject) ?? '');
  const [teacher, setTeacher] = useState(idOf(initial.teacher) ?? '');
  const [facility, setFacility] = useState(idOf(initial.facility) ?? '');
  const [note, setNote] = useState(initial.note ?? '');
  const eventBox = useRef<HTMLInputElement>(null);
  const editing = !!(initial.event || idOf(initial.subject));

  useEffect(() => {
    if (kind === 'custom') eventBox.current?.focus();
  }, [kind]);

  const sortedSubjects = useMemo(() => [...subjects].sort(byName), [subjects]);
  const sortedFacilities = useMemo(() => [...facilities].sort(byName), [facilities]);
  const teacherChoices =
    kind === 'lecture' ? assignedTeachers(subjects.find((s) => s.id === subject)) : kind === 'custom' ? teachers : [];

  const chooseKind = (next: Kind) => {
    setKind(next);
    setEvent('');
    setSubject('');
    setTeacher('');
    if (next === '') {
      setFacility('');
      setNote('');
    }
  };

  const showDetails = (kind === 'custom' && event !== '') || (kind === 'lecture' && subject !== '');
  const close = () => {
    setShowEventForm(false);
    setShowPeriodEventBtn?.(false);
  };
  const save = () => {
    const out: PeriodEvent = { event: kind === 'custom' ? event : '', type: kind || undefined };
    if (kind === 'lecture' && subject) out.subject = subject;
    if (teacher) out.teacher = teacher;
    if (facility && showDetails) out.facility = facility;
    if (note && showDetails) out.note = note;
    addToEvent(out);
    close();
  };

  return (
    <div role="dialog" aria-label={editing ? 'Edit event' : 'Add event'} className={styles.eventForm}>
      <h3>{editing ? 'Edit event' : 'Add event'}</h3>
      <label>
        Type
        <select value={kind} onChange={(e) => chooseKind(e.target.value as Kind)}>
          <option value="">Select</option>
          <option value="lecture">Lecture</option>
          <option value="custom">Custom</option>
        </select>
      </label>
      {kind === 'lecture' && (
        <label>
          Subject
          <select
            value={subject}
            onChange={(e) => {
              setSubject(e.target.value);
              setTeacher('');
              setEvent('');
            }}
          >
            <option value="">None</option>
            {sortedSubjects.map((s) => (
              <option key={s.id} value={s.id}>
                {titleCase(s.name ?? '', true)}
              </option>
            ))}
          </select>
        </label>
      )}
      {kind === 'custom' && (
        <label>
          Event
          <input
            ref={eventBox}
            value={event}
            onChange={(e) => {
              setEvent(e.target.value);
              if (e.target.value === '') {
                setFacility('');
                setNote('');
                setTeacher('');
              }
            }}
          />
        </label>
      )}
      {((kind === 'lecture' && subject) || kind === 'custom') &&
        (kind === 'lecture' && teacherChoices.length === 0 ? (
          <p>No teacher is assigned to this subject yet.</p>
        ) : (
          <label>
            Teacher
            <select value={teacher} onChange={(e) => setTeacher(e.target.value)}>
              <option value="">None</option>
              {teacherChoices.map((t) => (
                <option key={t.id} value={t.id}>
                  {formatPersonName({ ...t })}
                </option>
              ))}
            </select>
          </label>
        ))}
      {showDetails && (
        <>
          <label>
            Facility
            <select value={facility} onChange={(e) => setFacility(e.target.value)}>
              <option value="">None</option>
              {sortedFacilities.map((f) => (
                <option key={f.id} value={f.id}>
                  {titleCase(f.name ?? '')}
                </option>
              ))}
            </select>
          </label>
          <label>
            Note
            <input value={note} onChange={(e) => setNote(e.target.value)} />
          </label>
        </>
      )}
      <div className={styles.formActions}>
        <button type="button" className={styles.primary} onClick={save}>
          Add Event
        </button>
        <button type="button" onClick={close}>
          Close
        </button>
      </div>
    </div>
  );
}
