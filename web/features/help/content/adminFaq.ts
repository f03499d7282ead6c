import { awards, engagement, facilities, finance } from './admin/communityMisc';
import { curriculum } from './admin/curriculum';
import { exams } from './admin/exams';
import { gettingStarted } from './admin/gettingStarted';
import { reports } from './admin/reports';
import { staff } from './admin/staff';
import { parents, students } from './admin/studentsParents';
import { sync } from './admin/sync';
import { timetable } from './admin/timetable';
import { attendance } from './admin/attendance';
import { settings, sports, website } from './admin/websiteSportsSettings';
import { buildFaq } from './faqSource';

/** The administrator's questions, topic by topic. */
export const adminFaq = buildFaq([
  ['getting-started', gettingStarted],
  ['students', students],
  ['parents', parents],
  ['staff', staff],
  ['timetable', timetable],
  ['curriculum', curriculum],
  ['attendance', attendance],
  ['exams', exams],
  ['reports', reports],
  ['awards', awards],
  ['engagement', engagement],
  ['finance', finance],
  ['facilities', facilities],
  ['website', website],
  ['sports', sports],
  ['settings', settings],
  ['sync', sync],
]);
