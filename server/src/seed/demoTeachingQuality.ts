/**
 * The demo school's teaching-quality records: weeks 1 to 3 of this term marked for the classes and
 * subjects with a scheme (JSS 1 B's Mathematics week 2 marked not taught, JSS 1 A's English week 3
 * partly taught, JSS 3 B's Mathematics left for its teacher to mark); two lesson observations (the
 * administrator's of the first demo teacher, shared and replied to, and the second demo teacher's
 * draft of the Basic Science teacher); three follow-ups (open, overdue and done); and the second
 * demo teacher holding ACADEMIC_QUALITY, so a teacher account can lead.
 */
import type { Storage, StoredRecord } from '../storage/db.js';
import { newId } from '../storage/ids.js';
import { SCHEME_WEEKS, SCHEMES } from '../features/exams/schemeTopics.js';
import { OBSERVATIONS } from '../features/teaching/observationRecords.js';
import { DEFAULT_RUBRIC } from '../features/teaching/observationRubric.js';
import { QUALITY_ACTIONS } from '../features/teaching/qualityActions.js';
import { isDue, markId, QUALITY_KEY, WEEK_MARKS, weekTopics } from '../features/teaching/qualityRecords.js';
import { levelTeachers, liveRecords, refOf } from '../features/teaching/teachingRecords.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoQualityPlace {
  schoolId: string;
  schoolName: string;
  termId: string;
  /** The first two are the demo teacher accounts (Mathematics, English); the third teaches Basic Science. */
  teacherIds: string[];
  /** Sections A and B of each class, in class order. */
  classSectionIds: string[];
  subjectIdOf: (name: string) => string;
  today: Date;
}

const DAY = 86_400_000;
const noon = (ms: number) => `${new Date(ms).toISOString().slice(0, 10)}T12:00:00.000Z`;

/** The one mark of a week that is not "Taught", by subject, class level, section letter and week. */
function markStatus(subject: string, level: number, section: string, week: number): string | null {
  if (subject === 'Mathematics' && level === 2 && section === 'B') return null;
  if (subject === 'Mathematics' && level === 0 && section === 'B' && week === 2) return 'NOT_TAUGHT';
  if (subject === 'English Language' && level === 0 && section === 'A' && week === 3) return 'PARTLY';
  return 'TAUGHT';
}

function markWeeks(storage: Storage, put: Put, place: DemoQualityPlace, sections: StoredRecord[]) {
  const term = storage.getRecord('terms', place.termId);
  if (!term) return;
  const now = place.today.getTime();
  const start = Date.parse(String(term.data.start));
  for (const scheme of liveRecords(storage, SCHEMES, place.schoolId, 'term', place.termId)) {
    const level = Number(scheme.data.classGrade);
    const subjectId = refOf(scheme.data, 'subject') ?? '';
    const subject = String(storage.getRecord('subjects', subjectId)?.data.name ?? '');
    const markerId = levelTeachers(storage, place.schoolId, subjectId, level)[0];
    if (!markerId) continue;
    const marker = storage.getRecord('teachers', markerId)?.data ?? {};
    const markedByName = [marker.title, marker.firstName, marker.lastName].filter(Boolean).join(' ');
    const weeks = liveRecords(storage, SCHEME_WEEKS, place.schoolId, 'schemeOfWork', scheme.id);
    for (const week of weeks) {
      const n = Number(week.data.weekNumber);
      if (n > 3 || weekTopics(week).length === 0 || !isDue(n, term, now)) continue;
      for (const section of sections) {
        const klass = storage.getRecord('classes', refOf(section.data, 'class') ?? '');
        if (Number(klass?.data.classNum) !== level) continue;
        const status = markStatus(subject, level, String(section.data.section), n);
        if (!status) continue;
        const taughtMs = Math.min(start + (n - 1) * 7 * DAY + 2 * DAY, now);
        put(
          WEEK_MARKS,
          {
            schemeOfWorkWeekId: week.id,
            schemeOfWorkId: scheme.id,
            classSectionId: section.id,
            subjectId,
            status,
            taughtOn: status === 'NOT_TAUGHT' ? null : noon(taughtMs),
            note: status === 'PARTLY' ? 'Ran out of time for the second topic; finishing it next week.' : null,
            markedById: markerId,
            markedByName,
            markedAt: new Date(taughtMs + 8 * 3_600_000).toISOString(),
          },
          markId(week.id, section.id),
        );
      }
    }
  }
}

/** The rubric's items with a level for each, by index. */
const ratingsOf = (levels: Array<number | null>, notes: string[] = []) =>
  DEFAULT_RUBRIC.criteria.map((c, i) => ({ key: c.key, level: levels[i] ?? null, note: notes[i] ?? '' }));

const rubricCopy = () => ({
  rubricName: DEFAULT_RUBRIC.name,
  levels: [...DEFAULT_RUBRIC.levels],
  criteria: DEFAULT_RUBRIC.criteria.map((c) => ({ ...c })),
});

/** Seeds the marks, observations, follow-ups and the lead's key. */
export function seedDemoTeachingQuality(storage: Storage, put: Put, place: DemoQualityPlace): void {
  const sections = place.classSectionIds.flatMap((id) => {
    const s = storage.getRecord('class_sections', id);
    return s ? [s] : [];
  });
  markWeeks(storage, put, place, sections);
  const [grace, musa, ngozi] = place.teacherIds;
  const now = place.today.getTime();

  const lead = storage.getRecord('teachers', musa);
  if (lead) {
    const keys = [...new Set([...((lead.data.permissions as string[] | undefined) ?? []), QUALITY_KEY])];
    storage.saveDocument('teachers', musa, place.schoolId, {
      ...lead.data,
      permissions: keys,
      effectivePermissions: keys,
    });
  }

  const sharedId = newId();
  put(
    OBSERVATIONS,
    {
      teacherId: grace,
      observerId: place.schoolId,
      observerName: place.schoolName,
      classSectionId: place.classSectionIds[0],
      subjectId: place.subjectIdOf('Mathematics'),
      date: noon(now - 9 * DAY),
      topicText: 'Factors and multiples',
      ...rubricCopy(),
      ratings: ratingsOf(
        [3, 4, 2, 1, 3, 0],
        ['', 'Clear worked example of listing factors of 24.', '', 'Only two students were asked to explain.'],
      ),
      strengths: '<p>A calm start and a <strong>clear worked example</strong> on the board.</p>',
      toDevelop: '<p>Check more students before moving on: mini whiteboards would show every answer at once.</p>',
      summary: '<p>A well-paced lesson; the class followed the method. Checking understanding is the next step.</p>',
      status: 'SHARED',
      sharedAt: new Date(now - 8 * DAY).toISOString(),
      teacherReply: 'Thank you. The whiteboards are a good idea; I will try them with JSS 1 A next week.',
      teacherRepliedAt: new Date(now - 7 * DAY).toISOString(),
    },
    sharedId,
  );
  put(OBSERVATIONS, {
    teacherId: ngozi,
    observerId: musa,
    observerName: 'Mr Musa Ibrahim',
    classSectionId: place.classSectionIds[2],
    subjectId: place.subjectIdOf('Basic Science'),
    date: noon(now - 2 * DAY),
    topicText: 'States of matter',
    ...rubricCopy(),
    ratings: ratingsOf([2, 3, 3]),
    strengths: '<p>Good use of ice, water and steam to show the three states.</p>',
    toDevelop: null,
    summary: null,
    status: 'DRAFT',
    sharedAt: null,
    teacherReply: null,
    teacherRepliedAt: null,
  });

  const admin = { createdById: place.schoolId, createdByName: place.schoolName };
  put(QUALITY_ACTIONS, {
    ...admin,
    title: 'Try mini whiteboards for quick checks',
    detail: '<p>Use them at least twice a lesson with JSS 1 A.</p>',
    ownerId: grace,
    reviewDate: noon(now + 10 * DAY),
    status: 'OPEN',
    sourceKind: 'OBSERVATION',
    sourceId: sharedId,
    contextLabel: `Observation of Mrs Grace Adebayo, lesson of ${noon(now - 9 * DAY).slice(0, 10)}`,
    classSectionId: place.classSectionIds[0],
    subjectId: place.subjectIdOf('Mathematics'),
    topicId: null,
    createdAt: new Date(now - 8 * DAY).toISOString(),
  });
  put(QUALITY_ACTIONS, {
    ...admin,
    title: 'Re-teach place value to JSS 1 B',
    detail: '<p>Week 2 was missed for the inter-house sports.</p>',
    ownerId: grace,
    reviewDate: noon(now - 3 * DAY),
    status: 'OPEN',
    sourceKind: 'GENERAL',
    sourceId: null,
    contextLabel: 'JSS 1 B · Mathematics · Place value',
    classSectionId: place.classSectionIds[1],
    subjectId: place.subjectIdOf('Mathematics'),
    topicId: null,
    createdAt: new Date(now - 20 * DAY).toISOString(),
  });
  put(QUALITY_ACTIONS, {
    ...admin,
    title: 'Share the English reading list with the JSS 2 parents',
    detail: null,
    ownerId: musa,
    reviewDate: noon(now - 14 * DAY),
    status: 'DONE',
    outcome: 'Sent home with the mid-term letter; twelve parents replied.',
    closedAt: new Date(now - 15 * DAY).toISOString(),
    closedById: musa,
    closedByName: 'Mr Musa Ibrahim',
    sourceKind: 'GENERAL',
    sourceId: null,
    contextLabel: null,
    classSectionId: null,
    subjectId: null,
    topicId: null,
    createdAt: new Date(now - 30 * DAY).toISOString(),
  });
}
