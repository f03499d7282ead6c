import { useEffect, useMemo, useState } from 'react';
import { titleCase } from '@/core/format/textCase';
import type { FacilityOption, SubjectOption, TeacherOption, Warning } from '../utils/classTimetable';
import {
  automaticTeacher,
  facilityChoice,
  subjectListing,
  teacherChoice,
  type EditorMessage,
} from '../utils/periodEditor';
import type { PeriodEvent, TimetablePeriod } from '../utils/week';
import styles from './ClassTimetableBuilder.module.css';

type Check = (id: string | null | undefined, day: string, number: number) => Warning;
type Ref = { id: string; name?: string | null; firstName?: string | null; lastName?: string | null };

export interface PeriodSlotEditorProps {
  day: string;
  period: TimetablePeriod & { number: number };
  /** The lesson being edited, or null for a new one. */
  event: PeriodEvent | null;
  subjects: readonly SubjectOption[];
  teachers: readonly TeacherOption[];
  facilities: readonly FacilityOption[];
  teacherWarning: Check;
  teacherAvailable: (id: string | null | undefined, day: string, number: number) => boolean;
  facilityWarning: Check;
  /** Beside other lessons of the period only electives may be added. */
  electivesOnly?: boolean;
  /** The lesson to store, or null to remove it. */
  onSave: (event: PeriodEvent | null) => void;
  onClose: () => void;
}

interface Draft {
  type: '' | 'lecture' | 'custom';
  subject: Ref | null;
  teacher: Ref | null;
  facility: Ref | null;
  event: string;
}

const asRef = (value: PeriodEvent['subject']): Ref | null =>
  !value ? null : typeof value === 'object' ? { ...value, id: String(value.id) } : { id: String(value) };

function draftOf(event: PeriodEvent | null): Draft {
  const type = event?.subject ? 'lecture' : event?.event ? 'custom' : event?.type === 'custom' ? 'custom' : '';
  return {
    type: (event?.type as Draft['type']) || type,
    subject: asRef(event?.subject ?? null),
    teacher: asRef(event?.teacher ?? null),
    facility: asRef(event?.facility ?? null),
    event: event?.event ?? '',
  };
}

function Messages({ list }: { list: EditorMessage[] }) {
  return (
    <>
      {list.map((m) => (
        <p key={m.text} className={styles[m.kind]} role={m.kind === 'hint' ? undefined : 'alert'}>
          {m.text}
        </p>
      ))}
    </>
  );
}

/** One lesson of one period: its type, subject or event text, teacher and facility, with what is known against them. */
export function PeriodSlotEditor({
  day,
  period,
  event,
  subjects,
  teachers,
  facilities,
  teacherWarning,
  teacherAvailable,
  facilityWarning,
  electivesOnly = false,
  onSave,
  onClose,
}: PeriodSlotEditorProps) {
  const number = period.number;
  const available = (id: string) => teacherAvailable(id, day, number);
  const subjectOption = (id: string | undefined) => subjects.find((s) => String(s.id) === id) ?? null;

  /** The subject's one free teacher, filled in when no teacher is chosen yet. */
  const withAutomaticTeacher = (draft: Draft): Draft => {
    if (draft.type !== 'lecture' || !draft.subject || draft.teacher) return draft;
    const only = automaticTeacher(subjectOption(draft.subject.id), available);
    return only ? { ...draft, teacher: { ...only, id: String(only.id) } } : draft;
  };

  const [draft, setDraft] = useState<Draft>(() => withAutomaticTeacher(draftOf(event)));
  // A new lesson or period opens afresh.
  useEffect(() => {
    setDraft(withAutomaticTeacher(draftOf(event)));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [event, day, number]);

  const subjectList = useMemo(
    () => subjectListing(subjects, draft.subject, electivesOnly),
    [draft.subject, electivesOnly, subjects],
  );
  const chosenSubject = subjectOption(draft.subject?.id);
  const showTeacher = (draft.type === 'lecture' && !!draft.subject) || draft.type === 'custom';
  const teachersOffered = showTeacher
    ? teacherChoice({
        kind: draft.type === 'custom' ? 'custom' : 'lecture',
        subject: draft.type === 'lecture' ? (chosenSubject ?? { id: draft.subject!.id, teachers: [] }) : null,
        allTeachers: teachers,
        chosenTeacherId: draft.teacher?.id,
        available,
        warning: (id) => teacherWarning(id, day, number),
      })
    : null;
  const showFacility = !!draft.subject || !!draft.event.trim();
  const facilitiesOffered = showFacility
    ? facilityChoice(facilities, draft.facility?.id, (id) => facilityWarning(id, day, number))
    : null;

  const canApply =
    (draft.type === 'lecture' && !!draft.subject && !!draft.teacher) ||
    (draft.type === 'custom' && !!draft.event.trim());

  const apply = () => {
    const lesson =
      draft.type === 'lecture'
        ? { type: 'lecture', event: '', subject: draft.subject, teacher: draft.teacher, facility: draft.facility }
        : {
            type: 'custom',
            event: draft.event.trim(),
            subject: null,
            teacher: draft.teacher,
            facility: draft.facility,
          };
    onSave(lesson as PeriodEvent);
  };

  const findTeacher = (id: string) => teachersOffered?.listed.find((l) => String(l.teacher.id) === id)?.teacher;

  return (
    <section className={styles.editor} aria-label="Period editor">
      <header className={styles.editorHead}>
        <h3>{`${day} · Period ${number}${period.timeStart ? ` · ${period.timeStart}` : ''}`}</h3>
        <button type="button" aria-label="Close" onClick={onClose}>
          ×
        </button>
      </header>
      <label>
        Type
        <select
          value={draft.type}
          onChange={(e) => {
            const type = e.target.value as Draft['type'];
            setDraft(
              type === 'lecture'
                ? { type, subject: null, teacher: null, facility: null, event: '' }
                : type === 'custom'
                  ? { type, subject: null, teacher: null, facility: null, event: '' }
                  : { type: '', subject: null, teacher: null, facility: null, event: '' },
            );
          }}
        >
          <option value="">Select</option>
          <option value="lecture">Lecture</option>
          <option value="custom">Custom</option>
        </select>
      </label>
      {draft.type === 'lecture' && (
        <>
          <label>
            Subject
            <select
              value={draft.subject?.id ?? ''}
              onChange={(e) => {
                const option = subjectOption(e.target.value);
                const subject = e.target.value
                  ? {
                      id: e.target.value,
                      name: option?.name ?? subjectList.find((s) => s.id === e.target.value)?.label,
                    }
                  : null;
                setDraft(withAutomaticTeacher({ ...draft, subject, teacher: null }));
              }}
            >
              <option value="">Select a subject</option>
              {subjectList.map((s) => (
                <option key={s.id} value={s.id}>
                  {s.label}
                </option>
              ))}
            </select>
          </label>
          {subjects.length === 0 && (
            <p className={styles.hint}>
              No subjects are assigned to this class yet. The school admin assigns subjects and teachers to classes.
            </p>
          )}
        </>
      )}
      {draft.type === 'custom' && (
        <label>
          Event
          <input
            type="text"
            placeholder="e.g. Assembly"
            value={draft.event}
            onChange={(e) => setDraft({ ...draft, event: e.target.value })}
          />
        </label>
      )}
      {teachersOffered && (
        <>
          <label>
            Teacher
            <select
              value={draft.teacher?.id ?? ''}
              onChange={(e) => {
                const teacher = e.target.value ? findTeacher(e.target.value) : null;
                setDraft({ ...draft, teacher: teacher ? { ...teacher, id: String(teacher.id) } : null });
              }}
            >
              <option value="">{draft.type === 'custom' ? 'None' : 'Select a teacher'}</option>
              {teachersOffered.listed.map(({ teacher, label }) => (
                <option key={teacher.id} value={String(teacher.id)}>
                  {label}
                </option>
              ))}
            </select>
          </label>
          <Messages list={teachersOffered.messages} />
        </>
      )}
      {facilitiesOffered && (
        <>
          <label>
            Facility
            <select
              value={draft.facility?.id ?? ''}
              onChange={(e) => {
                const found = facilities.find((f) => String(f.id) === e.target.value);
                setDraft({ ...draft, facility: found ? { id: String(found.id), name: found.name } : null });
              }}
            >
              <option value="">None</option>
              {facilitiesOffered.listed.map(({ facility, label }) => (
                <option key={facility.id} value={String(facility.id)}>
                  {label || titleCase(facility.name ?? '')}
                </option>
              ))}
            </select>
          </label>
          <Messages list={facilitiesOffered.messages} />
        </>
      )}
      <footer className={styles.editorActions}>
        {event && (
          <button type="button" onClick={() => onSave(null)}>
            Clear
          </button>
        )}
        <button type="button" className={styles.primary} disabled={!canApply} onClick={apply}>
          Apply
        </button>
      </footer>
    </section>
  );
}
