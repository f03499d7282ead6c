/**
 * Who could take a lesson at a time on a day: every teacher but the lesson's own, with whether they
 * are away, whether they are busy then (their own lesson, a cover they were given, or a choice in a
 * cover plan still being settled), and the cover rules they would go past. Lesson cover and cover
 * plans both ask here, so a teacher is never given two lessons at once by either.
 */
import { storedDayKey } from '@qen/contract';
import type { Storage, StoredRecord } from '../../storage/db.js';
import { awayTeacherIds } from '../control-room/index.js';
import { approvedLessons, live, liveRecord, weekdayOfKey } from '../../shared/schoolDay.js';
import { PERIOD_ATTENDANCE } from '../../shared/teacherSchedule.js';
import { nameOf, overlaps, rulesOf, span, weekOf, type Data, type Span } from './coverShared.js';

/** Server-only records of cover plans, one an absent teacher's day. */
export const PLANS = 'cover_plans';

export interface Candidate {
  id: string;
  name: string;
  teachesSubject: boolean;
  lessonsToday: number;
  coversThisWeek: number;
  reasons: string[];
  overLimit: boolean;
  limitReasons: string[];
}

export interface Booking {
  teacherId: string;
  span: Span;
}

export interface CoverQuery {
  dateKey: string;
  span: Span;
  subjectId: string | null;
  /** The lesson's own teacher, who cannot cover it. */
  teacherId: string;
  /** A lesson record whose own cover is not counted (the one being covered). */
  skipRecordId?: string | null;
  /** A plan whose covers and choices are not counted (the one being worked out). */
  skipPlanId?: string | null;
  /** The lesson's key within its teacher's plan ("section:period"): that plan's choice for it holds nobody. */
  lessonKey?: string | null;
  /** Choices of the plan being worked out, counted as covers the teacher already has that day. */
  planBookings?: readonly Booking[];
}

export interface Assessed {
  candidate: Candidate;
  away: boolean;
  busy: boolean;
}

const coverOf = (r: StoredRecord) => (r.data.cover ?? null) as Data | null;

/** Teachers held by the choices of other plans still being settled that day (but not for this very lesson). */
function otherPlanBookings(storage: Storage, schoolId: string, q: CoverQuery): Booking[] {
  return live(storage, PLANS, schoolId)
    .filter((p) => p.id !== q.skipPlanId && p.data.date === q.dateKey && p.data.status === 'PROPOSED')
    .flatMap((p) =>
      (Array.isArray(p.data.lessons) ? (p.data.lessons as Data[]) : []).filter(
        (l) => !(p.data.teacherId === q.teacherId && l.key === q.lessonKey),
      ),
    )
    .filter((l) => typeof l.chosenId === 'string' && l.status !== 'MOVED')
    .map((l) => ({ teacherId: String(l.chosenId), span: span(l) }));
}

/** Every teacher but the lesson's own, each with why they could or could not take it. */
export function assessTeachers(storage: Storage, schoolId: string, q: CoverQuery): Assessed[] {
  const rules = rulesOf(storage, schoolId);
  const away = awayTeacherIds(storage, schoolId, q.dateKey);
  const lessons = approvedLessons(storage, schoolId, weekdayOfKey(q.dateKey));
  const periodsOfDay = new Set(lessons.map((l) => l.period)).size;
  const [weekStart, weekEnd] = weekOf(q.dateKey);
  const covers = live(storage, PERIOD_ATTENDANCE, schoolId).filter((r) => {
    const key = storedDayKey(r.data.date);
    const cover = coverOf(r);
    return (
      r.id !== q.skipRecordId &&
      !!cover &&
      (!q.skipPlanId || cover.planId !== q.skipPlanId) &&
      key >= weekStart &&
      key <= weekEnd
    );
  });
  const planned = q.planBookings ?? [];
  const elsewhere = otherPlanBookings(storage, schoolId, q);
  const teaching = new Set(
    live(storage, 'subject_assignments', schoolId)
      .filter((a) => (a.data.subjectId ?? (a.data.subject as Data | undefined)?.id) === q.subjectId)
      .map((a) => String(a.data.teacherId ?? (a.data.teacher as Data | undefined)?.id)),
  );
  const subjectName = String(liveRecord(storage, 'subjects', schoolId, q.subjectId)?.data.name ?? 'the subject');
  return live(storage, 'teachers', schoolId)
    .filter((t) => t.id !== q.teacherId && t.data.status !== 'PENDING' && t.data.status !== 'INACTIVE')
    .map((t) => {
      const own = lessons.filter((l) => l.teacherId === t.id);
      const coversToday = covers.filter(
        (r) => coverOf(r)!.teacherId === t.id && storedDayKey(r.data.date) === q.dateKey,
      );
      const mine = planned.filter((b) => b.teacherId === t.id);
      const busy =
        own.some((l) => overlaps(span(l), q.span)) ||
        coversToday.some((r) => overlaps(span(r.data), q.span)) ||
        mine.some((b) => overlaps(b.span, q.span)) ||
        elsewhere.some((b) => b.teacherId === t.id && overlaps(b.span, q.span));
      const dayCount = coversToday.length + mine.length;
      const weekCount = covers.filter((r) => coverOf(r)!.teacherId === t.id).length + mine.length;
      const teachesSubject = teaching.has(t.id);
      const limitReasons: string[] = [];
      if (dayCount >= rules.maxCoversPerDay) limitReasons.push(`Already ${dayCount} covers today`);
      if (weekCount >= rules.maxCoversPerWeek) limitReasons.push(`Already ${weekCount} covers this week`);
      if (periodsOfDay - own.length - dayCount - 1 < rules.minFreePeriods) {
        limitReasons.push(`Would keep fewer than ${rules.minFreePeriods} free periods`);
      }
      if (!rules.allowOtherSubjects && !teachesSubject) limitReasons.push(`Does not teach ${subjectName}`);
      const candidate: Candidate = {
        id: t.id,
        name: nameOf(t.data),
        teachesSubject,
        lessonsToday: own.length,
        coversThisWeek: weekCount,
        reasons: [
          teachesSubject ? `Teaches ${subjectName}` : 'Free this period',
          `${own.length} lessons today`,
          `${weekCount} covers this week`,
        ],
        overLimit: limitReasons.length > 0,
        limitReasons,
      };
      return { candidate, away: away.has(t.id), busy };
    });
}

/** The teachers free then and not away: those within the rules first, then those teaching the subject. */
export function freeTeachers(storage: Storage, schoolId: string, q: CoverQuery): Candidate[] {
  return assessTeachers(storage, schoolId, q)
    .filter((c) => !c.away && !c.busy)
    .map((c) => c.candidate)
    .sort(
      (a, b) =>
        Number(a.overLimit) - Number(b.overLimit) ||
        Number(b.teachesSubject) - Number(a.teachesSubject) ||
        a.coversThisWeek - b.coversThisWeek ||
        a.name.localeCompare(b.name),
    );
}
