/** Small line icons of the sync indicators, drawn to sit in a line of text. */
import type { PillIcon } from './describeSyncState';

const CLOUD = 'M7 18h10.5a4 4 0 0 0 .6-7.95A6 6 0 0 0 6.4 9.1 4.5 4.5 0 0 0 7 18z';

const MARKS: Record<PillIcon | 'refresh' | 'close', string[]> = {
  cloud: [CLOUD],
  cloudOff: [CLOUD, 'M3 3l18 18'],
  alert: ['M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18z', 'M12 7.5v6', 'M12 16.5v.5'],
  cloudSync: [
    CLOUD,
    'M9.5 12.5a2.6 2.6 0 0 1 4.6-1.2',
    'M14.5 13.5a2.6 2.6 0 0 1-4.6 1.2',
    'M14.3 9.6v1.8h-1.8',
    'M9.7 16.4v-1.8h1.8',
  ],
  cloudUpload: [CLOUD, 'M12 16v-5', 'M9.8 13l2.2-2.2 2.2 2.2'],
  cloudCheck: [CLOUD, 'M9.3 13.2l1.9 1.9 3.6-3.8'],
  refresh: ['M19 12a7 7 0 1 1-2.05-4.95', 'M19 4.5v3.6h-3.6'],
  close: ['M6 6l12 12', 'M18 6L6 18'],
};

export interface SyncIconProps {
  name: PillIcon | 'refresh' | 'close';
  className?: string;
  size?: number;
}

export function SyncIcon({ name, className, size = 16 }: SyncIconProps) {
  return (
    <svg
      className={className}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.8}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {MARKS[name].map((d) => (
        <path key={d} d={d} />
      ))}
    </svg>
  );
}
