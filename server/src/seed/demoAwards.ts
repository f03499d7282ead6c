/**
 * The demo school's awards: five for students and one for all staff, and eight of them given in
 * last school year's terms, so the awards screen opens populated. Their rankings draw on the
 * attendance, grades and discipline the other demo modules seed.
 */
import type { Storage } from '../storage/db.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoAwardsPlace {
  schoolId: string;
  mathematicsId: string;
  previousSessionId: string;
  studentIds: readonly string[];
  teacherIds: readonly string[];
  staffIds: readonly string[];
}

/** [title, description, category, role, based on, with the subject] */
type DemoAward = [string, string, string, string, string | null, boolean];

export const DEMO_AWARDS: readonly DemoAward[] = [
  ['Most Punctual Student', 'Always in class before the bell.', 'Character Awards', 'STUDENT', 'Punctuality', false],
  ['Best in Mathematics', 'The highest mathematics average.', 'Academic Awards', 'STUDENT', 'Subject Average', true],
  ['Best Attendance', 'Present every school day.', 'Character Awards', 'STUDENT', 'Attendance', false],
  ['Best Behaviour', 'A model of conduct to classmates.', 'Character Awards', 'STUDENT', 'Behavior', false],
  ['Best Presentation', 'The clearest class presentation of the term.', 'Academic Awards', 'STUDENT', null, false],
  ['Staff Member of the Term', 'Dedication beyond the call of duty.', 'Staff Awards', 'ALL_STAFF', 'Attendance', false],
];

/** [award index, term of last year (0–2), awardee model, index into that model's list] */
const GIVEN: ReadonlyArray<[number, number, 'Student' | 'Teacher' | 'NonTeachingStaff', number]> = [
  [0, 0, 'Student', 3],
  [0, 1, 'Student', 7],
  [1, 0, 'Student', 12],
  [1, 2, 'Student', 25],
  [2, 2, 'Student', 3],
  [3, 1, 'Student', 40],
  [5, 0, 'Teacher', 2],
  [5, 2, 'NonTeachingStaff', 1],
];

export function seedDemoAwards(storage: Storage, put: Put, place: DemoAwardsPlace): void {
  const { schoolId, mathematicsId, previousSessionId } = place;
  const lastYearTerms = storage
    .listLive({ collection: 'terms', schoolId, where: [], offset: 0, limit: 1000 })
    .items.filter((term) => term.data.sessionId === previousSessionId)
    .sort((a, b) => String(a.data.start).localeCompare(String(b.data.start)))
    .map((term) => term.id);
  const mathematics = {
    id: mathematicsId,
    name: String(storage.getRecord('subjects', mathematicsId)?.data.name ?? ''),
  };
  const createdBy = { id: schoolId, model: 'School' };
  const awardIds = DEMO_AWARDS.map(([title, description, category, role, basedOn, withSubject]) =>
    put('awards', {
      school: schoolId,
      title,
      description,
      category,
      applicableTo: [role],
      criteria: basedOn || withSubject ? { basedOn, subject: withSubject ? mathematics : null, score: null } : null,
      isActive: true,
      isCustom: true,
      auto: false,
      createdBy,
    }),
  );
  const people = { Student: place.studentIds, Teacher: place.teacherIds, NonTeachingStaff: place.staffIds };
  for (const [award, term, model, index] of GIVEN) {
    const list = people[model];
    const termId = lastYearTerms[term];
    if (!termId || list.length === 0) continue;
    put('award_assignments', {
      school: schoolId,
      award: awardIds[award],
      awardee: { id: list[index % list.length], model },
      session: previousSessionId,
      term: termId,
      reason: null,
    });
  }
}
