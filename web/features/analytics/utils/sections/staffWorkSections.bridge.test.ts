// The teaching, lesson check-in, lesson notes and duties sections over the real SQL bridge.
import { describe, expect, it } from 'vitest';
import { loadDutiesSection as dutiesSection } from './dutiesSection';
import { loadLessonNotesSection as lessonNotesSection } from './lessonNotesSection';
import { loadLessonsSection as lessonsSection } from './lessonsSection';
import { loadTeachingSection as teachingSection } from './teachingSection';
import {
  bestOf,
  chartOf,
  newSchool,
  rowsOf,
  setRaw,
  tileOf,
  tileValues,
  times,
  useSectionDatabase,
} from '../testing/sectionFixtures';

useSectionDatabase();

const TERM = { start: '2026-01-05', end: '2026-04-02' };

describe('Lesson check-in', () => {
  it('counts 34 of 40 due lessons as 85%, amber; lessons still to come or cancelled are in no rate', async () => {
    const school = newSchool();
    const [ada, bola, chidi] = await school.put(
      'teachers',
      { firstName: 'ADA', lastName: 'obi' },
      { firstName: 'Bola', lastName: 'Ade' },
      { firstName: 'Chidi', lastName: 'Eze' },
    );
    const [maths] = await school.put('subjects', { name: 'MATHEMATICS' });
    const lesson = (teacher: { id: string }, status: string | null, extra = {}) => ({
      teacherId: teacher.id,
      subjectId: maths.id,
      date: '2026-02-02',
      status,
      ...extra,
    });
    await school.put(
      'period_attendance',
      ...times(18, lesson(ada, 'PRESENT')),
      ...times(2, lesson(ada, 'present', { late: 1 })),
      ...times(2, lesson(ada, 'SCHEDULED')),
      lesson(ada, 'Cancelled'),
      ...times(14, lesson(bola, 'PRESENT')),
      ...times(3, lesson(bola, 'MISSED')),
      lesson(bola, 'absent', { excuseStatus: 'Pending' }),
      lesson(bola, 'DISPUTED', { repAnswer: 'no' }),
      lesson(bola, 'EXCUSED', { repAnswer: 'No' }),
      lesson(chidi, null),
      lesson(chidi, 'CANCELLED'),
    );
    const section = await lessonsSection(await school.context());

    expect(tileValues(section)).toEqual({
      'Lessons due': '40',
      'Checked in': '34',
      Missed: '4',
      'Checked in late': '2',
      'Disputed by class reps': '1',
      Excused: '1',
      'Excuses waiting': '1',
      Cancelled: '2',
      'Still to come': '3',
    });
    expect(tileOf(section, 'Checked in')).toMatchObject({ hint: '85% of lessons', tone: 'amber' });
    expect(tileOf(section, 'Disputed by class reps').hint).toBe('2 reps said no');
    expect(tileOf(section, 'Missed').tone).toBe('red');
    expect(rowsOf(section, 'teachers').map((r) => [r.teacher, r.lessons, r.checkedIn, r.rate])).toEqual([
      ['Ada Obi', 20, 20, '100%'],
      ['Bola Ade', 20, 14, '70%'],
    ]);
    expect(rowsOf(section, 'missed')).toEqual([
      { teacher: 'Bola Ade', missed: 4, lessons: 20, rate: '70%', to: `/admin/staff/teachers/${bola.id}` },
    ]);
    expect(bestOf(section, 'Most reliable teacher')).toMatchObject({ name: 'Ada Obi', value: '100% of 20 lessons' });
    expect(bestOf(section, 'Most missed lessons')).toMatchObject({ name: 'Bola Ade', value: '4 missed' });
    expect(chartOf(section, 'Lessons by subject')?.series).toEqual([
      { label: 'Due', data: [40] },
      { label: 'Checked in', data: [34] },
    ]);
    expect(section.note).toBe("Counted from this computer's copy, which sync keeps up to date.");
  });

  it('shows the tiles without a rate, a tone or a best when nothing is due', async () => {
    const school = newSchool();
    const section = await lessonsSection(await school.context());
    expect(tileOf(section, 'Checked in')).toEqual({ label: 'Checked in', value: '0' });
    expect(section.bests).toEqual([]);
  });
});

describe('Lesson notes and scheme of work', () => {
  it('lists a teacher with subjects whose only note is in another term under "Teachers with no notes"', async () => {
    const school = newSchool();
    const [first, second] = await school.put('terms', { ...TERM }, { start: '2026-04-20', end: '2026-07-20' });
    const [writer, quiet, free] = await school.put(
      'teachers',
      { firstName: 'Wale', lastName: 'Writer' },
      { firstName: 'Quinn', lastName: 'Quiet' },
      { firstName: 'Femi', lastName: 'Free' },
    );
    const [english] = await school.put('subjects', { name: 'ENGLISH_LANGUAGE' });
    await school.put(
      'subject_assignments',
      { teacherId: writer.id, subjectId: english.id, classes: [] },
      { teacherId: quiet.id, subjectId: english.id, classes: [] },
    );
    const [, , , gone] = await school.put(
      'lesson_notes',
      { teacherId: writer.id, subjectId: english.id, termId: first.id, weekNumber: 1, hasOpenFlag: 1 },
      { teacherId: writer.id, subjectId: english.id, termId: first.id, weekNumber: 2 },
      { teacherId: quiet.id, subjectId: english.id, termId: second.id, weekNumber: 1 },
      { teacherId: free.id, subjectId: english.id, termId: first.id, weekNumber: 1 },
    );
    await setRaw('lesson_notes', gone.id, '_deleted', 1);
    await school.put('lesson_summaries', { termId: first.id }, { termId: second.id });
    await school.put(
      'scheme_of_work_weeks',
      { schemeOfWorkId: 's', status: 'approved' },
      { schemeOfWorkId: 's', status: '' },
    );
    const section = await lessonNotesSection(await school.context({ termId: first.id }));

    expect(tileValues(section)).toMatchObject({
      'Lesson notes written': '2',
      'Notes with an open flag': '1',
      'Teachers writing notes': '1',
      'Teachers with no notes': '1',
      'Weeks covered': '2',
      'Lesson summaries': '1',
      'Key-point sets': '0',
      'Scheme-of-work weeks planned': '2',
    });
    expect(tileOf(section, 'Teachers with no notes').tone).toBe('amber');
    expect(rowsOf(section, 'silent')).toEqual([{ teacher: 'Quinn Quiet', to: `/admin/staff/teachers/${quiet.id}` }]);
    expect(chartOf(section, 'Lesson notes by subject')).toMatchObject({ labels: ['English language'] });
    expect(chartOf(section, 'Scheme-of-work weeks by status')?.labels.sort()).toEqual(['Approved', 'Draft']);
    expect(section.note).toBe(
      "Counted from this computer's copy, which sync keeps up to date. Scheme-of-work weeks are current totals.",
    );
  });
});

describe('Staff duties and timetables under a term without dates', () => {
  it('counts every duty as 0 while that term’s timetables still count', async () => {
    const school = newSchool();
    const [undated] = await school.put('terms', { start: null, end: null });
    await school.put(
      'timetables',
      { termId: undated.id, status: 'APPROVED' },
      { termId: undated.id, status: 'pending' },
      { termId: 'another-term', status: 'APPROVED' },
    );
    const [member] = await school.put('teachers', {});
    await school.put('staff_duties', { staffId: member.id, date: '2026-02-02', status: 'COMPLETED' });
    const context = await school.context({ termId: undated.id });
    const [duties, teaching] = await Promise.all([dutiesSection(context), teachingSection(context)]);

    expect(new Set(duties.tiles.map((t) => t.value))).toEqual(new Set(['0']));
    expect(tileValues(teaching)).toMatchObject({
      'Class timetables': '2',
      Approved: '1',
      'Waiting for approval': '1',
    });
    expect(tileOf(teaching, 'Waiting for approval').tone).toBe('amber');
  });

  it('counts duties by outcome and kind in any case, and links each member to their own kind of page', async () => {
    const school = newSchool();
    const [term] = await school.put('terms', { ...TERM });
    const [teacher] = await school.put('teachers', { firstName: 'tayo', lastName: 'BELLO' });
    const [porter] = await school.put('non_teaching_staff', { firstName: 'Sani', lastName: 'Musa' });
    const duty = (staff: { id: string }, status: string | null, extra = {}) => ({
      staffId: staff.id,
      date: '2026-02-10',
      status,
      ...extra,
    });
    await school.put(
      'staff_duties',
      duty(teacher, 'completed', { dutyType: 'gate', reviewVerdict: 'verified' }),
      duty(teacher, 'COMPLETED', { dutyType: 'GATE', late: 1 }),
      duty(teacher, 'MISSED', { reviewVerdict: 'DISPUTED' }),
      duty(porter, 'Missed', { dutyType: '' }),
      duty(porter, 'MISSED'),
      duty(porter, null),
      duty(porter, 'CANCELLED', { date: '2026-05-01' }),
    );
    const section = await dutiesSection(await school.context({ termId: term.id }));

    expect(tileValues(section)).toEqual({
      'Duties assigned': '6',
      Completed: '2',
      Missed: '3',
      'Started late': '1',
      'Signed off': '1',
      'Disputed at sign-off': '1',
      Cancelled: '0',
      'Staff on duty': '2',
    });
    expect(tileOf(section, 'Completed').hint).toBe('33.3% of duties');
    expect(chartOf(section, 'Duties by kind')).toMatchObject({ labels: ['General', 'Gate'] });
    expect(chartOf(section, 'Duties by outcome')).toMatchObject({
      labels: ['Missed', 'Completed', 'Scheduled'],
      series: [{ label: 'Count', data: [3, 2, 1] }],
    });
    expect(rowsOf(section, 'staff')).toEqual([
      { member: 'Tayo Bello', assigned: 3, completed: 2, missed: 1, to: `/admin/staff/teachers/${teacher.id}` },
      { member: 'Sani Musa', assigned: 3, completed: 0, missed: 2, to: `/admin/staff/non-teaching-staff/${porter.id}` },
    ]);
    expect(bestOf(section, 'Most duties completed')).toMatchObject({ name: 'Tayo Bello', value: '2 duties' });
    expect(bestOf(section, 'Most duties missed')).toMatchObject({ name: 'Sani Musa', value: '2 missed' });
  });
});

describe('Timetables and teaching load', () => {
  it('counts teaching aids uploaded within the term only, grouped whatever their case', async () => {
    const school = newSchool();
    const [term] = await school.put('terms', { ...TERM });
    const aid = (type: string | null, dateUploaded: string) => ({ title: 'Aid', url: 'x', type, dateUploaded });
    await school.put(
      'teaching_aids',
      aid('video', '2026-01-05T08:00:00.000Z'),
      aid('VIDEO', '2026-04-02'),
      aid('', '2026-02-01'),
      aid('VIDEO', '2025-12-20'),
      aid('VIDEO', '2026-04-03'),
    );
    const section = await teachingSection(await school.context({ termId: term.id }));
    expect(tileOf(section, 'Teaching aids').value).toBe('3');
    expect(chartOf(section, 'Teaching aids by type')).toMatchObject({
      labels: ['Video', 'Other'],
      series: [{ data: [2, 1] }],
    });
  });

  it('lists a subject whose only assignment is deleted, and counts no classes for a list that is not JSON', async () => {
    const school = newSchool();
    const [heavy, light, idle] = await school.put(
      'teachers',
      { firstName: 'Hauwa', lastName: 'Heavy' },
      { firstName: 'Lola', lastName: 'Light' },
      { firstName: 'Ike', lastName: 'Idle' },
    );
    const [physics, chemistry, biology] = await school.put(
      'subjects',
      { name: 'PHYSICS' },
      { name: 'CHEMISTRY' },
      { name: 'BIOLOGY' },
    );
    const [, , broken, deleted] = await school.put(
      'subject_assignments',
      { teacherId: heavy.id, subjectId: physics.id, classes: ['a', 'b', 'c'] },
      { teacherId: heavy.id, subjectId: chemistry.id, classes: ['a'] },
      { teacherId: light.id, subjectId: chemistry.id, classes: [] },
      { teacherId: idle.id, subjectId: biology.id, classes: ['a'] },
    );
    await setRaw('subject_assignments', deleted.id, '_deleted', 1);
    await setRaw('subject_assignments', broken.id, 'classes', '[not json');
    const section = await teachingSection(await school.context());

    expect(tileValues(section)).toMatchObject({
      'Teachers with subjects': '2',
      'Teachers with no subject': '1',
      'Subjects with no teacher': '1',
    });
    expect(tileOf(section, 'Subjects with no teacher').tone).toBe('red');
    expect(rowsOf(section, 'unassigned')).toEqual([{ subject: 'Biology', to: `/admin/subjects/${biology.id}` }]);
    expect(rowsOf(section, 'load').map((r) => [r.teacher, r.subjects, r.classes])).toEqual([
      ['Hauwa Heavy', 2, 4],
      ['Lola Light', 1, 0],
    ]);
    expect(bestOf(section, 'Heaviest teaching load')).toMatchObject({
      name: 'Hauwa Heavy',
      value: '4 classes, 2 subjects',
      neutral: true,
      to: `/admin/staff/teachers/${heavy.id}`,
    });
  });
});
