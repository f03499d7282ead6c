/**
 * What the editor of one lesson offers and says: which teachers and facilities it lists, the teacher
 * it fills in by itself, and its warnings and hints. Plain functions over the checks of the grid.
 */
import { formatPersonName } from '@/core/format/personName';
import { titleCase } from '@/core/format/textCase';
import {
  isKnown,
  isUnverified,
  type FacilityOption,
  type SubjectOption,
  type TeacherOption,
  type Warning,
} from './classTimetable';

export type MessageKind = 'warning' | 'hint' | 'soft';

export interface EditorMessage {
  kind: MessageKind;
  text: string;
}

export interface TeacherListing {
  teacher: TeacherOption;
  label: string;
}

export interface TeacherChoice {
  listed: TeacherListing[];
  messages: EditorMessage[];
}

export interface TeacherChoiceInput {
  kind: 'lecture' | 'custom';
  /** The chosen subject's option (lecture only); undefined when none is chosen. */
  subject?: SubjectOption | null;
  /** Every teacher of the screen, the candidates of a custom event. */
  allTeachers: readonly TeacherOption[];
  chosenTeacherId?: string | null;
  available: (teacherId: string) => boolean;
  warning: (teacherId: string) => Warning;
}

const NO_TEACHER =
  'No teacher is assigned to teach this subject in this class. The school admin needs to assign one before it can go on the timetable.';

/** The one teacher of the subject who is free for this period, else none. */
export function automaticTeacher(
  subject: SubjectOption | null | undefined,
  available: (teacherId: string) => boolean,
): TeacherOption | null {
  const free = (subject?.teachers ?? []).filter((t) => available(String(t.id)));
  return free.length === 1 ? free[0] : null;
}

function commitmentText(warning: Warning): string | null {
  if (!isKnown(warning) || !('subject' in warning.known)) return null;
  const { classSection, subject, stale } = warning.known;
  return [
    'Already committed',
    classSection ? ` to ${classSection}` : '',
    subject ? ` (${subject})` : '',
    ' for this slot',
    stale ? ' — from last sync' : '',
    '. You can still pick them, but approval will be blocked if the conflict is real.',
  ].join('');
}

export function teacherChoice({
  kind,
  subject,
  allTeachers,
  chosenTeacherId,
  available,
  warning,
}: TeacherChoiceInput): TeacherChoice {
  const candidates = kind === 'lecture' ? (subject?.teachers ?? []) : allTeachers;
  const chosen = chosenTeacherId ? String(chosenTeacherId) : null;
  const free = candidates.filter((t) => available(String(t.id)));
  const listed = [...free];
  if (chosen && !listed.some((t) => String(t.id) === chosen)) {
    const current = candidates.find((t) => String(t.id) === chosen) ?? allTeachers.find((t) => String(t.id) === chosen);
    if (current) listed.push(current);
  }
  const labelOf = (teacher: TeacherOption) => {
    const id = String(teacher.id);
    const w = warning(id);
    const suffix = !available(id) ? ' · not available' : isKnown(w) && 'subject' in w.known ? ' · busy' : '';
    return `${formatPersonName({ ...teacher })}${suffix}`;
  };

  const messages: EditorMessage[] = [];
  const hidden = candidates.length - free.length;
  if (kind === 'lecture' && subject && candidates.length === 0) messages.push({ kind: 'warning', text: NO_TEACHER });
  if (candidates.length > 0 && free.length === 0) {
    messages.push({
      kind: 'warning',
      text:
        kind === 'lecture'
          ? "The teachers for this subject aren't available at this time. Try another period, or ask the school admin."
          : 'No teacher is available at this time.',
    });
  }
  if (hidden > 0 && free.length > 0) {
    messages.push({
      kind: 'hint',
      text: `${hidden} teacher${hidden === 1 ? " isn't" : "s aren't"} listed because this period is outside their available times.`,
    });
  }
  if (chosen && !available(chosen)) {
    messages.push({
      kind: 'warning',
      text: "This teacher isn't available at this time. Pick another teacher or move the lesson: the timetable can't be submitted with it here.",
    });
  }
  if (kind === 'lecture' && subject && !chosen && free.length > 0) {
    messages.push({ kind: 'hint', text: 'Pick the teacher who takes this lesson.' });
  }
  if (chosen) {
    const w = warning(chosen);
    const committed = commitmentText(w);
    if (committed) messages.push({ kind: 'warning', text: committed });
    if (isUnverified(w)) {
      messages.push({
        kind: 'soft',
        text: "Offline — couldn't verify this teacher's availability. Conflicts will be caught at submission.",
      });
    }
  }
  return { listed: listed.map((teacher) => ({ teacher, label: labelOf(teacher) })), messages };
}

export interface FacilityChoice {
  listed: Array<{ facility: FacilityOption; label: string }>;
  messages: EditorMessage[];
}

const byName = (a: { name?: string | null }, b: { name?: string | null }) =>
  titleCase(a.name ?? '').localeCompare(titleCase(b.name ?? ''));

export function facilityChoice(
  facilities: readonly FacilityOption[],
  chosenFacilityId: string | null | undefined,
  warning: (facilityId: string) => Warning,
): FacilityChoice {
  const chosen = chosenFacilityId ? String(chosenFacilityId) : null;
  const kept = facilities.filter((f) => String(f.id) === chosen || !isKnown(warning(String(f.id))));
  const left = facilities.length - kept.length;
  const messages: EditorMessage[] = [];
  if (facilities.length === 0) {
    messages.push({
      kind: 'hint',
      text: 'No facilities to pick from yet. Connect to the internet to load them, or ask the school admin to add them.',
    });
  }
  if (left > 0) {
    messages.push({
      kind: 'hint',
      text: `${left} other facilit${left === 1 ? 'y is' : 'ies are'} closed or already booked for this period.`,
    });
  }
  if (chosen) {
    const w = warning(chosen);
    if (isKnown(w) && 'closed' in w.known) {
      const { closed, classSection } = w.known;
      const why = closed
        ? "This facility isn't open for lessons at this time."
        : `Facility already booked${classSection ? ` by ${classSection}` : ''} at this time.`;
      messages.push({ kind: 'warning', text: `${why} Pick another one; submission is blocked otherwise.` });
    } else if (isUnverified(w)) {
      messages.push({
        kind: 'soft',
        text: "Couldn't check this facility's bookings just now. They are checked again when you submit.",
      });
    }
  }
  return {
    listed: [...kept].sort(byName).map((facility) => ({ facility, label: titleCase(facility.name ?? '') })),
    messages,
  };
}

/** The subjects offered, by name; a current subject that is not among them is kept as itself. */
export function subjectListing(
  subjects: readonly SubjectOption[],
  current: { id: string; name?: string | null } | null | undefined,
  electivesOnly: boolean,
): Array<{ id: string; label: string }> {
  const offered = subjects.filter((s) => !electivesOnly || s.category === 'ELECTIVE');
  const listed = [...offered].sort(byName).map((s) => ({ id: String(s.id), label: titleCase(s.name ?? '') }));
  if (current && !listed.some((s) => s.id === String(current.id))) {
    listed.push({ id: String(current.id), label: current.name ? titleCase(current.name) : 'Current subject' });
  }
  return listed;
}
