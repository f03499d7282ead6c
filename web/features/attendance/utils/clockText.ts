import type { ClockChoice, ClockPart } from '@/core/ui/widgets/TimeSelect';

const EMPTY: ClockChoice = { hour: '', minute: '', period: '' };

/** The parts of a stored clock text such as "7:40 AM" (any case); three empty parts when it cannot be read. */
export function readClockText(text: unknown): ClockChoice {
  const match = typeof text === 'string' ? /^(\d{1,2}):(\d{2})\s*(am|pm)$/i.exec(text.trim()) : null;
  if (!match) return { ...EMPTY };
  return { hour: match[1].padStart(2, '0'), minute: match[2], period: match[3].toUpperCase() };
}

/** The stored text of a full choice ("7:40 AM": the hour without its leading zero); null while a part is empty. */
export function writeClockText({ hour, minute, period }: ClockChoice): string | null {
  if (!hour || !minute || !period) return null;
  return `${Number(hour)}:${minute} ${period}`;
}

/**
 * A part chosen in a field that shows `shown`: the field's new choice, and the text to store once
 * all three parts are chosen (null until then).
 */
export function chooseClockPart(
  shown: ClockChoice,
  part: ClockPart,
  value: string,
): { choice: ClockChoice; text: string | null } {
  const choice = { ...shown, [part]: value };
  return { choice, text: writeClockText(choice) };
}
