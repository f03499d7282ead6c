/**
 * Schemes of work the administrator imports from the school's own documents: English Language for
 * JSS 2 as an import of the department's two-column table left it and then approved (two strand
 * topics a week, the mid-term break and the exam weeks empty), and an empty Basic Science scheme for
 * JSS 2 this term, waiting for its document.
 */
import { newId } from '../storage/ids.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

export interface DemoImportPlace {
  /** This term, and the term the imported scheme plans (the next one, else the one before). */
  termId: string;
  importedTermId: string;
  schoolId: string;
  subjectIdOf: (subject: string) => string;
  englishTeacherId: string;
  scienceTeacherId: string;
  now: number;
}

const WEEKS = 12;
const JSS2 = 1;

// Grammar and Comprehension topics by week; null for the weeks the document marked "Mid-term break",
// "Revision & Exam" and "Examination".
const ENGLISH_WEEKS: Array<[string, string] | null> = [
  ['Parts of speech', 'Reading for main ideas'],
  ['Countable and uncountable nouns', 'Vocabulary in context'],
  ['Simple past tense', 'A folk tale'],
  ['Present perfect tense', 'Reading a timetable'],
  ['Adjectives of comparison', 'Fact and opinion'],
  null,
  ['Conjunctions', 'Newspaper reports'],
  ['Active and passive voice', 'Poems of the seasons'],
  ['Question tags', 'Letters to the editor'],
  ['Prepositions of time', 'Summarising a passage'],
  null,
  null,
];

function scheme(
  put: Put,
  place: DemoImportPlace,
  subject: string,
  termId: string,
  status: string,
  authorId: string,
  signedOff: boolean,
) {
  const schemeId = newId();
  put(
    'schemes_of_work',
    {
      subjectId: place.subjectIdOf(subject),
      termId,
      classGrade: JSS2,
      classGradeName: 'JSS 2',
      displayName: `${subject} · JSS 2`,
      status,
      totalWeeks: WEEKS,
      publishedToCalendar: false,
      policy: { sharedAssignments: false, sharedLessonNotes: false },
      coAuthors: [
        {
          id: `${schemeId}:${authorId}`,
          signedOff,
          signedOffAt: signedOff ? new Date(place.now - 20 * 86_400_000).toISOString() : null,
          teacher: { id: authorId },
        },
      ],
      revisionNotes: [],
      ...(status === 'APPROVED'
        ? {
            approvedBy: { id: place.schoolId, model: 'School' },
            approvedAt: new Date(place.now - 19 * 86_400_000).toISOString(),
          }
        : {}),
    },
    schemeId,
  );
  return schemeId;
}

const emptyWeek = (schemeId: string, weekNumber: number) => ({
  schemeOfWorkId: schemeId,
  weekNumber,
  topics: [],
  objective: null,
  activities: null,
  resources: [],
  status: 'EMPTY',
  syncStatus: 'SYNCED',
  version: 1,
});

/** Seeds the imported English scheme with its library topics, and the empty Basic Science one. */
export function seedDemoSchemeImports(put: Put, place: DemoImportPlace): void {
  const english = place.subjectIdOf('English Language');
  const englishId = scheme(
    put,
    place,
    'English Language',
    place.importedTermId,
    'APPROVED',
    place.englishTeacherId,
    true,
  );
  ENGLISH_WEEKS.forEach((strands, i) => {
    const week = emptyWeek(englishId, i + 1);
    if (!strands) return put('scheme_of_work_weeks', week);
    const topics = strands.map((title, s) => {
      const topic = { title, objective: null, status: 'APPROVED' };
      const id = put('curriculum_topics', {
        subjectId: english,
        classGrade: JSS2,
        ...topic,
        source: 'SCHEME_IMPORT',
        usageCount: 1,
        contributedById: null,
      });
      return { strand: s === 0 ? 'Grammar' : 'Comprehension', topic: { id, ...topic } };
    });
    return put('scheme_of_work_weeks', { ...week, topics, status: 'DRAFT' });
  });

  const scienceId = scheme(put, place, 'Basic Science', place.termId, 'DRAFT', place.scienceTeacherId, false);
  for (let n = 1; n <= WEEKS; n += 1) put('scheme_of_work_weeks', emptyWeek(scienceId, n));
}
