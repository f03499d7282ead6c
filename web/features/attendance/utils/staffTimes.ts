/** A staff attendance time as the page shows it: hours and minutes, a dash when there is none. */
const TIME = new Intl.DateTimeFormat('en-US', { hour: '2-digit', minute: '2-digit' });

export const timeText = (value: unknown) => {
  const ms = typeof value === 'string' && value ? Date.parse(value) : NaN;
  return Number.isNaN(ms) ? '—' : TIME.format(ms);
};
