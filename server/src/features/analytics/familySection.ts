/**
 * The Analytics page's family section: parents on the parent app, their links to students (active
 * and waiting), and how many joined in the period.
 */
import { PARENT_LINKS, PARENTS } from '../people/index.js';
import { live } from '../../shared/schoolDay.js';
import {
  count,
  countChart,
  enumLabel,
  inRange,
  percent,
  percentOf,
  studentDirectory,
  tally,
  text,
  type Section,
  type Place,
} from './sectionParts.js';

export function familySection(place: Place): Section {
  const { byId, onRoll } = studentDirectory(place.storage, place.schoolId);
  const parents = live(place.storage, PARENTS, place.schoolId);
  const links = live(place.storage, PARENT_LINKS, place.schoolId);
  const active = links.filter((l) => l.data.status === 'ACTIVE');
  const pending = links.filter((l) => l.data.status === 'PENDING');
  const parentName = new Map(parents.map((p) => [p.id, text(p.data.name) || 'Parent']));
  const linked = new Set(active.map((l) => text(l.data.studentId)));
  const onRollLinked = onRoll.filter((s) => linked.has(s.id)).length;
  const childrenOf = (id: string) => active.filter((l) => text(l.data.parentId) === id).length;
  const joined = parents.filter((p) => inRange(p.data.createdAt, place.range));
  const linkRow = (l: (typeof links)[number]) => ({
    parent: parentName.get(text(l.data.parentId)) ?? 'Parent',
    student: byId.get(text(l.data.studentId))?.name ?? 'Unknown',
    relationship: enumLabel(l.data.relationship),
    studentId: text(l.data.studentId) || null,
  });
  return {
    key: 'family',
    title: 'Parents, website and social',
    note: 'Parents on the parent app, their links to students, and how many joined in this period.',
    tiles: [
      { label: 'Parents', value: count(parents.length), detail: 'parents' },
      { label: 'Joined in this period', value: count(joined.length) },
      {
        label: 'Students with a parent linked',
        value: count(onRollLinked),
        hint: `${percent(percentOf(onRollLinked, onRoll.length))} of students`,
      },
      {
        label: 'Links waiting',
        value: count(pending.length),
        tone: pending.length ? 'amber' : null,
        detail: 'pending',
      },
    ],
    bests: [],
    charts: [
      countChart('doughnut', 'Parent links by status', tally(links.map((l) => enumLabel(l.data.status))), 'Links'),
      countChart('bar', 'Links by relationship', tally(active.map((l) => enumLabel(l.data.relationship))), 'Links'),
    ],
    details: [
      {
        key: 'parents',
        title: 'Parents',
        columns: [
          { key: 'parent', label: 'Parent' },
          { key: 'children', label: 'Children linked', align: 'right' },
          { key: 'status', label: 'Status' },
        ],
        rows: parents.map((p) => ({
          parent: parentName.get(p.id),
          children: childrenOf(p.id),
          status: enumLabel(p.data.status),
        })),
      },
      {
        key: 'pending',
        title: 'Parent links waiting',
        columns: [
          { key: 'parent', label: 'Parent' },
          { key: 'student', label: 'Student' },
          { key: 'relationship', label: 'Relationship' },
        ],
        rows: pending.map(linkRow),
      },
    ],
  };
}
