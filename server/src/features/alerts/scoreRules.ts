/**
 * The score rules, over the grade records of the current term (and the one before): a student down
 * in several subjects, a section without scores its sibling sections have, and a section with many
 * students missing a result.
 */
import { refId } from '../../sync/projection.js';
import { personName, studentDirectory } from '../analytics/index.js';
import { live } from '../../shared/schoolDay.js';
import {
  MISSING,
  NOT_ENTERED,
  SUBJECT_DROP,
  currentTerms,
  mean,
  pct,
  round1,
  studentOf,
  termOf,
  termProgress,
  text,
  type Finding,
  type Place,
} from './alertRules.js';

interface TermScores {
  /** student → subject → scores */
  byStudent: Map<string, Map<string, number[]>>;
  /** section → subject → students with a real score */
  bySection: Map<string, Map<string, Set<string>>>;
}

function termScores(place: Place, termId: string | null, sectionOf: Map<string, string>): TermScores {
  const byStudent = new Map<string, Map<string, number[]>>();
  const bySection = new Map<string, Map<string, Set<string>>>();
  if (!termId) return { byStudent, bySection };
  for (const g of live(place.storage, 'grade_records', place.schoolId)) {
    if (termOf(g) !== termId) continue;
    const student = studentOf(g);
    const subject = refId(g.data.subjectId ?? g.data.subject);
    const score = g.data.percentage;
    if (!student || !subject || typeof score !== 'number' || g.data.cassStatus) continue;
    const subjects = byStudent.get(student) ?? new Map<string, number[]>();
    subjects.set(subject, [...(subjects.get(subject) ?? []), score]);
    byStudent.set(student, subjects);
    const section = sectionOf.get(student);
    if (!section) continue;
    const scored = bySection.get(section) ?? new Map<string, Set<string>>();
    scored.set(subject, (scored.get(subject) ?? new Set()).add(student));
    bySection.set(section, scored);
  }
  return { byStudent, bySection };
}

function subjectNames(place: Place) {
  return new Map(live(place.storage, 'subjects', place.schoolId).map((s) => [s.id, text(s.data.name) || 'A subject']));
}

export function scoresDown(place: Place): Finding[] {
  const { current, previous } = currentTerms(place);
  if (!current || !previous) return [];
  const { onRoll, byId } = studentDirectory(place.storage, place.schoolId);
  const sectionOf = new Map(onRoll.map((s) => [s.id, refId(s.data.classId) ?? '']));
  const now = termScores(place, current.id, sectionOf).byStudent;
  const before = termScores(place, previous.id, sectionOf).byStudent;
  const names = subjectNames(place);
  const findings: Finding[] = [];
  for (const student of onRoll) {
    const mine = now.get(student.id);
    const earlier = before.get(student.id);
    if (!mine || !earlier) continue;
    const down = [...mine]
      .filter(([subject]) => earlier.has(subject))
      .map(([subject, scores]) => ({ subject, was: mean(earlier.get(subject)!), is: mean(scores) }))
      .filter((d) => d.was - d.is >= SUBJECT_DROP.points)
      .sort((a, b) => b.was - b.is - (a.was - a.is));
    if (down.length < SUBJECT_DROP.subjects) continue;
    const meanDrop = mean(down.map((d) => d.was - d.is));
    const name = personName(student.data) || byId.get(student.id)?.name || 'A student';
    findings.push({
      rule: 'STUDENT_SUBJECT_DROP',
      subject: { kind: 'STUDENT', id: student.id, label: name },
      severity: down.length >= SUBJECT_DROP.highSubjects || meanDrop >= SUBJECT_DROP.highMeanDrop ? 'HIGH' : 'MEDIUM',
      title: `${name}: scores down in ${down.length} subjects`,
      summary: `Down ${round1(meanDrop)} points on average since last term in ${down.map((d) => names.get(d.subject)).join(', ')}.`,
      evidence: [
        { label: 'Subjects down', value: String(down.length) },
        { label: 'Average fall', value: `${round1(meanDrop)} points` },
        { label: 'Class', value: byId.get(student.id)?.classLabel ?? '—' },
      ],
      series: null,
      table: {
        columns: ['Subject', 'Last term', 'This term'],
        rows: down.map((d) => [names.get(d.subject) ?? 'A subject', pct(d.was), pct(d.is)]),
      },
      explanations: [],
      dataNotes: ["This term's averages rest on the scores entered so far; later assessments may change them."],
      actions: [
        {
          text: 'Talk with the class teacher and the student about what changed.',
          target: { kind: 'STUDENT', id: student.id },
        },
      ],
    });
  }
  return findings;
}

/** The sections of each class with their students on roll, and the term's scores by section. */
function termSections(place: Place, termId: string) {
  const { onRoll, sections } = studentDirectory(place.storage, place.schoolId);
  const sectionOf = new Map(onRoll.map((s) => [s.id, refId(s.data.classId) ?? '']));
  const rollOf = new Map<string, string[]>();
  for (const [student, section] of sectionOf) rollOf.set(section, [...(rollOf.get(section) ?? []), student]);
  const classOf = new Map(
    live(place.storage, 'class_sections', place.schoolId).map((s) => [s.id, refId(s.data.classId) ?? '']),
  );
  return { sections, rollOf, classOf, scores: termScores(place, termId, sectionOf).bySection };
}

export function scoresNotEntered(place: Place): Finding[] {
  const { current } = currentTerms(place);
  if (!current) return [];
  const progress = termProgress(place, current);
  if (progress.days < NOT_ENTERED.daysIntoTerm) return [];
  const { sections, rollOf, classOf, scores } = termSections(place, current.id);
  const names = subjectNames(place);
  const findings: Finding[] = [];
  for (const [section, roll] of rollOf) {
    const klass = classOf.get(section);
    if (!klass) continue;
    const siblings = [...classOf].filter(([id, c]) => c === klass && id !== section).map(([id]) => id);
    const mine = scores.get(section) ?? new Map<string, Set<string>>();
    const missing = [...new Set(siblings.flatMap((s) => [...(scores.get(s)?.keys() ?? [])]))]
      .filter((subject) => !mine.has(subject))
      .sort((a, b) => (names.get(a) ?? '').localeCompare(names.get(b) ?? ''));
    if (missing.length === 0 || roll.length === 0) continue;
    const label = sections.get(section) ?? 'A class section';
    const subjectList = missing.map((s) => names.get(s) ?? 'A subject').join(', ');
    findings.push({
      rule: 'SCORES_NOT_ENTERED',
      subject: { kind: 'CLASS_SECTION', id: section, label },
      severity: progress.half ? 'HIGH' : 'MEDIUM',
      title: `${label}: scores not entered`,
      summary: `No scores this term in ${subjectList}, which other sections of the class already have.`,
      evidence: [
        { label: 'Subjects without scores', value: String(missing.length) },
        { label: 'Days into the term', value: String(progress.days) },
        { label: 'Students in the section', value: String(roll.length) },
      ],
      series: null,
      table: {
        columns: ['Subject', 'Students scored in other sections'],
        rows: missing.map((subject) => [
          names.get(subject) ?? 'A subject',
          String(siblings.reduce((n, s) => n + (scores.get(s)?.get(subject)?.size ?? 0), 0)),
        ]),
      },
      explanations: [],
      dataNotes: ["Scores kept on paper or on a teacher's computer that has not synced yet are not seen."],
      actions: [
        {
          text: 'Ask the subject teachers when the scores will be in.',
          target: { kind: 'CLASS_SECTION', id: section },
        },
      ],
    });
  }
  return findings;
}

export function missingResults(place: Place): Finding[] {
  const { current } = currentTerms(place);
  if (!current) return [];
  const { sections, rollOf, scores } = termSections(place, current.id);
  const names = subjectNames(place);
  const findings: Finding[] = [];
  for (const [section, roll] of rollOf) {
    const scored = scores.get(section);
    if (!scored || roll.length === 0) continue;
    const gaps = [...scored]
      .map(([subject, students]) => ({ subject, missing: roll.length - students.size }))
      .filter((g) => g.missing >= MISSING.minStudents && g.missing / roll.length >= MISSING.share)
      .sort((a, b) => b.missing - a.missing);
    if (gaps.length === 0) continue;
    const worst = gaps[0].missing / roll.length;
    const label = sections.get(section) ?? 'A class section';
    findings.push({
      rule: 'CLASS_MISSING_RESULTS',
      subject: { kind: 'CLASS_SECTION', id: section, label },
      severity: worst >= MISSING.highShare ? 'HIGH' : 'MEDIUM',
      title: `${label}: many missing results`,
      summary: `${gaps[0].missing} of ${roll.length} students have no result in ${names.get(gaps[0].subject) ?? 'a subject'}.`,
      evidence: [
        { label: 'Subjects with gaps', value: String(gaps.length) },
        { label: 'Largest gap', value: `${gaps[0].missing} of ${roll.length} students` },
      ],
      series: null,
      table: {
        columns: ['Subject', 'Students without a result'],
        rows: gaps.map((g) => [names.get(g.subject) ?? 'A subject', `${g.missing} of ${roll.length}`]),
      },
      explanations: [],
      dataNotes: ['A student marked absent for an assessment counts as without a result.'],
      actions: [
        {
          text: 'Check with the subject teachers which students still need a result.',
          target: { kind: 'CLASS_SECTION', id: section },
        },
      ],
    });
  }
  return findings;
}
