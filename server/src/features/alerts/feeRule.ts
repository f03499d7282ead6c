/** The fee rule: four weeks into the term, too little of the term's bills collected. */
import { live } from '../../shared/schoolDay.js';
import {
  FEES,
  WEEK_MS,
  currentTerms,
  dayMs,
  money,
  pct,
  round1,
  termOf,
  termProgress,
  text,
  type Finding,
  type Place,
} from './alertRules.js';

export function feesBehind(place: Place): Finding[] {
  const { current } = currentTerms(place);
  if (!current) return [];
  const progress = termProgress(place, current);
  if (progress.days < FEES.daysIntoTerm) return [];
  const billed = live(place.storage, 'invoices', place.schoolId)
    .filter((i) => termOf(i) === current.id)
    .reduce((n, i) => n + (Number(i.data.totalAmount) || 0), 0);
  if (billed <= 0) return [];
  const payments = live(place.storage, 'payments', place.schoolId).filter(
    (p) => termOf(p) === current.id && text(p.data.status).toUpperCase() === 'SUCCESSFUL',
  );
  const collected = payments.reduce((n, p) => n + (Number(p.data.amount) || 0), 0);
  const share = (100 * collected) / billed;
  if (share >= FEES.behind) return [];
  const weeks = Math.max(1, Math.ceil(progress.days / 7));
  const byWeek = Array.from({ length: weeks }, (_, w) => {
    const until = progress.start + (w + 1) * WEEK_MS;
    const sum = payments
      .filter((p) => (dayMs(p.data.date) ?? 0) < until)
      .reduce((n, p) => n + (Number(p.data.amount) || 0), 0);
    return round1((100 * sum) / billed);
  });
  const termName = text(current.data.name) || 'This term';
  return [
    {
      rule: 'FEE_COLLECTION_BEHIND',
      subject: { kind: 'TERM', id: current.id, label: termName },
      severity: share < FEES.serious ? 'HIGH' : 'MEDIUM',
      title: 'Fee collection behind',
      summary: `${pct(share)} of this term's bills collected after ${progress.days} days.`,
      evidence: [
        { label: 'Billed this term', value: money(billed) },
        { label: 'Collected', value: money(collected) },
        { label: 'Share collected', value: pct(share) },
      ],
      series: {
        title: 'Share of the bills collected',
        labels: byWeek.map((_, w) => `Week ${w + 1}`),
        data: byWeek,
        unit: '%',
      },
      table: null,
      explanations: [],
      dataNotes: ['Payments made at the bank but not yet recorded are not counted.'],
      actions: [{ text: 'Go through the balances owed with the bursar.', target: { kind: 'FINANCE', id: null } }],
    },
  ];
}
