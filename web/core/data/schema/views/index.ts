/**
 * The views of the local database. Each view is dropped and created again at
 * its schema step on every open, so a changed definition reaches existing
 * databases and a view created early never keeps a stale form.
 */
import { FINANCE_FACILITY_COMMUNITY_VIEWS } from './facilities.ts';
import { PEOPLE_AND_STRUCTURE_VIEWS } from './people.ts';
import type { ViewDefinition } from './sql.ts';
import { STUDENT_STATISTICS_VIEWS } from './statistics.ts';
import { ATTENDANCE_EXAM_GRADE_TEACHING_VIEWS } from './teaching.ts';

export type { ViewDefinition } from './sql.ts';

/** Every view, each with the schema step that creates it. */
export const VIEWS: readonly ViewDefinition[] = [
  ...PEOPLE_AND_STRUCTURE_VIEWS,
  ...ATTENDANCE_EXAM_GRADE_TEACHING_VIEWS,
  ...FINANCE_FACILITY_COMMUNITY_VIEWS,
  ...STUDENT_STATISTICS_VIEWS,
];

/** DROP VIEW IF EXISTS then CREATE VIEW for one view. */
function viewSql(view: ViewDefinition): string {
  return `DROP VIEW IF EXISTS ${view.name};\nCREATE VIEW ${view.name} AS${view.select};\n`;
}

function groupByStep(views: readonly ViewDefinition[]): Map<number, string> {
  const steps = new Map<number, string>();
  const ordered = [...views].sort((a, b) => a.step - b.step);
  for (const view of ordered) {
    steps.set(view.step, (steps.get(view.step) ?? '') + viewSql(view));
  }
  return steps;
}

/** Schema step number → SQL of that step (DROP VIEW IF EXISTS / CREATE VIEW statements). */
export const VIEW_STEPS: ReadonlyMap<number, string> = groupByStep(VIEWS);
