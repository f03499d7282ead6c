/**
 * The demo school's schemes of work that wait for the administrator this term: signed off by
 * their teachers, one still being written with a week changed on two computers while offline (a
 * conflict), and one with a week sent back for revision, so each part of the review has something
 * to show.
 */
import { newId } from '../storage/ids.js';
import type { DemoSchemePlace } from './demoSchemes.js';

type Put = (collection: string, data: Record<string, unknown>, id?: string) => string;

/** Who writes the schemes waiting for the administrator: the English and Basic Science teachers. */
export interface DemoReviewPlace extends DemoSchemePlace {
  scienceTeacherId: string;
  /** When each week was last written, most recent last. */
  now: number;
}

// Each week: topic title, the week's objective, and whether the teacher added the topic this term
// (it waits for the administrator's review as a new entry).
type ReviewWeek = [string, string, boolean?];

const ENGLISH_JSS2: ReviewWeek[] = [
  ['Adjectives of comparison', 'compare people and things using -er, -est, more and most'],
  ['Informal letters', 'plan and write a letter to a friend'],
  ['Comprehension', 'answer questions on a passage about road safety'],
  ['Phrasal verbs', 'use common phrasal verbs in sentences', true],
  ['Direct and indirect speech', 'report what someone said'],
  ['Vowel sounds', 'tell apart short and long vowel sounds'],
  ['Debate', 'argue for or against a motion politely'],
  ['Question tags', 'add the right question tag to a statement'],
  ['Narrative essays', 'tell a story in the past tense with a clear ending'],
  ['Revision', 'answer mixed questions on the term’s topics'],
];

const SCIENCE_JSS1: ReviewWeek[] = [
  ['Living things', 'tell living things from non-living things'],
  ['Characteristics of living things', 'list the seven characteristics of living things'],
  ['Classification of plants', 'group plants as flowering and non-flowering'],
  ['Classification of animals', 'group animals as vertebrates and invertebrates'],
  ['Renewable energy', 'name sources of energy that do not run out', true],
  ['Matter', 'describe matter as anything that has weight and takes up space'],
  ['States of matter', 'compare solids, liquids and gases'],
  ['Energy', 'name forms of energy found at home'],
  ['Force', 'show pushes and pulls with everyday objects'],
  ['Revision', 'answer mixed questions on the term’s topics'],
];

const SOCIAL_JSS1: ReviewWeek[] = [
  ['The family', 'name the members of a nuclear and an extended family'],
  ['Roles in the family', 'describe what each member of a family does'],
  ['Duties of family members', 'describe what each member of a family does at home'],
  ['Culture', 'list the parts of their own culture'],
  ['Festivals', 'describe a festival of their community'],
];

const ENGLISH_JSS3: ReviewWeek[] = [
  ['Clauses', 'join simple sentences with relative clauses'],
  ['Argumentative essays', 'plan an argumentative essay'],
  ['Summary writing', 'summarise a report in five sentences'],
  ['Figures of speech', 'find similes and metaphors in a poem'],
  ['Speech work', 'pronounce consonant clusters clearly'],
  ['Formal letters', 'write a letter of application'],
];

type WeekData = Record<string, unknown>;

/**
 * One scheme of ten weeks with its topics: the weeks given are planned and complete, the rest
 * empty; `weekOf` may change a week as it is written.
 */
function reviewScheme(
  put: Put,
  place: DemoReviewPlace,
  scheme: {
    subject: string;
    classGrade: number;
    className: string;
    status: string;
    authorId: string;
    signedOff: boolean;
  },
  weeks: ReviewWeek[],
  extra: { scheme?: Record<string, unknown>; weekOf?: (n: number, week: WeekData) => WeekData } = {},
): void {
  const subjectId = place.subjectIdOf(scheme.subject);
  const schemeId = newId();
  const author = { id: scheme.authorId, firstName: null, lastName: null };
  put(
    'schemes_of_work',
    {
      subjectId,
      termId: place.termId,
      classGrade: scheme.classGrade,
      classGradeName: scheme.className,
      displayName: `${scheme.subject} · ${scheme.className}`,
      status: scheme.status,
      totalWeeks: 10,
      publishedToCalendar: false,
      policy: { sharedAssignments: false, sharedLessonNotes: false },
      coAuthors: [
        {
          id: `${schemeId}:${scheme.authorId}`,
          signedOff: scheme.signedOff,
          signedOffAt: scheme.signedOff ? new Date(place.now - 86_400_000).toISOString() : null,
          teacher: { id: scheme.authorId },
        },
      ],
      revisionNotes: [],
      ...extra.scheme,
    },
    schemeId,
  );
  for (let n = 1; n <= 10; n += 1) {
    const planned = weeks[n - 1];
    const topic = planned && {
      id: put('curriculum_topics', {
        subjectId,
        classGrade: scheme.classGrade,
        title: planned[0],
        objective: planned[1],
        status: planned[2] ? 'PENDING_REVIEW' : 'APPROVED',
        source: planned[2] ? 'TEACHER' : 'SCHOOL',
        usageCount: 1,
        contributedById: planned[2] ? scheme.authorId : null,
      }),
      title: planned[0],
      objective: planned[1],
      status: planned[2] ? 'PENDING_REVIEW' : 'APPROVED',
    };
    const week: WeekData = {
      schemeOfWorkId: schemeId,
      weekNumber: n,
      topics: topic ? [{ strand: null, topic }] : [],
      objective: planned ? `By the end of this week, the students should be able to ${planned[1]}.` : null,
      activities: planned ? 'Teacher explains with examples; students practise in pairs, then alone.' : null,
      resources: planned ? ['Class textbook', 'Chalkboard'] : [],
      status: planned ? 'COMPLETE' : 'EMPTY',
      syncStatus: 'SYNCED',
      version: 1,
      lastEditedBy: planned ? author : null,
      lastEditedAt: planned ? new Date(place.now - (12 - n) * 3_600_000).toISOString() : null,
    };
    put('scheme_of_work_weeks', extra.weekOf ? extra.weekOf(n, week) : week);
  }
}

/**
 * Week 2 of a scheme as two offline saves from the same version left it: the stored week is
 * version A, the later save version B.
 */
function conflictedWeek(week: WeekData, editor: { id: string; firstName: string; lastName: string }, now: number) {
  const topics = (week.topics as Array<{ strand: null; topic: { id: string; title: string } }>).map((t) => ({
    strand: t.strand,
    topic: { id: t.topic.id, title: t.topic.title },
  }));
  const version = (over: WeekData, editedAt: number) => ({
    objective: week.objective,
    activities: week.activities,
    resources: week.resources,
    status: 'DRAFT',
    editedAt: new Date(editedAt).toISOString(),
    baseVersion: 1,
    topic: topics[0]?.topic ?? null,
    topics,
    editedBy: editor,
    ...over,
  });
  const a = version({ activities: 'Class debate on school uniforms, then essay outlines.' }, now - 7_200_000);
  return {
    ...week,
    activities: a.activities,
    status: 'DRAFT',
    syncStatus: 'CONFLICT',
    lastEditedBy: editor,
    lastEditedAt: a.editedAt,
    conflictVersions: [
      a,
      version(
        {
          objective:
            'By the end of this week, the students should be able to write an argumentative essay of five paragraphs.',
          activities: 'Read a model essay aloud, then write one in pairs.',
          resources: ['Class textbook', 'Model essay handout'],
          status: 'COMPLETE',
        },
        now - 3_600_000,
      ),
    ],
  };
}

/**
 * The schemes that wait for the administrator this term: Basic Science for JSS 1 and English for
 * JSS 2 signed off by their teachers, and English for JSS 3 still being written, whose week 2 the
 * English teacher changed on two computers while offline (a conflict); plus Social Studies for
 * JSS 1 with its week 3 sent back for revision.
 */
export function seedDemoSchemeReview(put: Put, place: DemoReviewPlace, socialTeacherId: string): void {
  reviewScheme(
    put,
    place,
    {
      subject: 'Basic Science',
      classGrade: 0,
      className: 'JSS 1',
      status: 'PENDING_ADMIN_APPROVAL',
      authorId: place.scienceTeacherId,
      signedOff: true,
    },
    SCIENCE_JSS1,
  );
  reviewScheme(
    put,
    place,
    {
      subject: 'English Language',
      classGrade: 1,
      className: 'JSS 2',
      status: 'PENDING_ADMIN_APPROVAL',
      authorId: place.englishTeacherId,
      signedOff: true,
    },
    ENGLISH_JSS2,
  );
  reviewScheme(
    put,
    place,
    {
      subject: 'Social Studies',
      classGrade: 0,
      className: 'JSS 1',
      status: 'REVISION_REQUESTED',
      authorId: socialTeacherId,
      signedOff: false,
    },
    SOCIAL_JSS1,
    {
      scheme: {
        revisionNotes: [
          {
            id: newId(),
            week: 3,
            comment: 'Week 3 covers the same ground as week 2. Plan a topic of its own.',
            requestedBy: null,
            requestedAt: new Date(place.now - 2 * 86_400_000).toISOString(),
            resolved: false,
          },
        ],
      },
    },
  );
  const musa = { id: place.englishTeacherId, firstName: 'Musa', lastName: 'Ibrahim' };
  reviewScheme(
    put,
    place,
    {
      subject: 'English Language',
      classGrade: 2,
      className: 'JSS 3',
      status: 'DRAFT',
      authorId: place.englishTeacherId,
      signedOff: false,
    },
    ENGLISH_JSS3,
    { weekOf: (n, week) => (n === 2 ? conflictedWeek(week, musa, place.now) : week) },
  );
}
