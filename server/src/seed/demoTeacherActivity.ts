/**
 * The demo teachers' recent work in the question bank, for the teacher's home "Recent Activity": for
 * each teacher ten actions over the last three weeks on three papers of their subject: the oldest
 * created, edited, submitted and approved, the next created, edited and submitted, the newest created
 * and edited twice.
 */
import { DAY_MS } from '@qen/contract';
import { ACTIVITY_VERB, recordTeacherActivity, type TeacherActivityEntry } from '../features/homes/teacherActivity.js';
import type { Storage } from '../storage/db.js';
import { newId } from '../storage/ids.js';

export interface DemoTeacherActivityPlace {
  schoolId: string;
  teachers: ReadonlyArray<{ id: string; subject: string; classNames: readonly string[] }>;
  today: Date;
  random: () => number;
}

const HOUR_MS = 3_600_000;

type Action = TeacherActivityEntry['action'];

/** Per paper, its actions with the days before today they happened (oldest first). */
const PAPERS: ReadonlyArray<{ paper: string; steps: ReadonlyArray<[Action, number]> }> = [
  {
    paper: 'Mid-term test',
    steps: [
      ['CREATED', 20],
      ['EDITED', 18],
      ['SUBMITTED', 16],
      ['APPROVED', 14],
    ],
  },
  {
    paper: 'Class exercise',
    steps: [
      ['CREATED', 11],
      ['EDITED', 9],
      ['SUBMITTED', 6],
    ],
  },
  {
    paper: 'End-of-term paper',
    steps: [
      ['CREATED', 4],
      ['EDITED', 2],
      ['EDITED', 0],
    ],
  },
];

/** Seeds the actions; each falls in school hours, and today's never later than now. */
export function seedDemoTeacherActivity(storage: Storage, place: DemoTeacherActivityPlace): void {
  const midnight = Date.UTC(place.today.getUTCFullYear(), place.today.getUTCMonth(), place.today.getUTCDate());
  for (const teacher of place.teachers) {
    PAPERS.forEach(({ paper, steps }, p) => {
      const className = teacher.classNames[p % Math.max(teacher.classNames.length, 1)] ?? '';
      const title = [teacher.subject, className, paper].filter(Boolean).join(' ');
      const setId = newId();
      for (const [action, daysAgo] of steps) {
        // Between 8 am and 3 pm, by the school's clock (the demo school keeps UTC + 1).
        const at = midnight - daysAgo * DAY_MS + (7 + place.random() * 7) * HOUR_MS;
        const when = Math.min(at, place.today.getTime() - (p + 1) * 60_000);
        recordTeacherActivity(storage, place.schoolId, {
          teacherId: teacher.id,
          action,
          entityId: setId,
          description: `${ACTIVITY_VERB[action]} ${title}`,
          createdAt: new Date(when).toISOString(),
        });
      }
    });
  }
}
