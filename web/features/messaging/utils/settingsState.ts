import type { MessagingSettingsInput, SenderMode, WhatsAppConfiguration } from './types';

/** The messaging panel: the configuration last received and the administrator's edited copy. */
export interface SettingsState {
  config: WhatsAppConfiguration | null;
  edited: MessagingSettingsInput | null;
  /** A save, connect or disconnect is running. */
  busy: boolean;
}

export type SettingsAction =
  /** A fresh overview: taken as the configuration; the edits start from it only the first time. */
  | { type: 'received'; config: WhatsAppConfiguration }
  /** A mutation answered a configuration: the edits start over from it. */
  | { type: 'applied'; config: WhatsAppConfiguration }
  | { type: 'edit'; changes: Partial<Omit<MessagingSettingsInput, 'senderMode'>> }
  | { type: 'chooseSender'; senderMode: SenderMode }
  | { type: 'busy'; busy: boolean };

export const initialSettingsState: SettingsState = { config: null, edited: null, busy: false };

export const settingsOf = (config: WhatsAppConfiguration): MessagingSettingsInput => ({
  channel: config.channel,
  senderMode: config.senderMode,
  reportPublished: config.reportPublished,
  announcements: config.announcements,
});

export function settingsReducer(state: SettingsState, action: SettingsAction): SettingsState {
  switch (action.type) {
    case 'received':
      return { ...state, config: action.config, edited: state.edited ?? settingsOf(action.config) };
    case 'applied':
      return { ...state, config: action.config, edited: settingsOf(action.config) };
    case 'edit':
      return state.edited ? { ...state, edited: { ...state.edited, ...action.changes } } : state;
    case 'chooseSender':
      if (!state.edited) return state;
      // Without a WhatsApp number only SMS can carry the alerts, so the choice is saveable at once.
      return {
        ...state,
        edited: {
          ...state.edited,
          senderMode: action.senderMode,
          ...(action.senderMode === 'NONE' ? { channel: 'SMS' as const } : {}),
        },
      };
    case 'busy':
      return { ...state, busy: action.busy };
    default:
      return state;
  }
}

/** Alerts on WhatsApp with no WhatsApp number to send them from. */
export const numberNeeded = (edited: MessagingSettingsInput | null): boolean =>
  !!edited && edited.channel !== 'SMS' && edited.senderMode === 'NONE';

export function isChanged(state: SettingsState): boolean {
  if (!state.config || !state.edited) return false;
  const saved = settingsOf(state.config);
  return (Object.keys(saved) as Array<keyof MessagingSettingsInput>).some((k) => saved[k] !== state.edited![k]);
}

export const canSave = (state: SettingsState): boolean =>
  !state.busy && isChanged(state) && !numberNeeded(state.edited);

/** The school's own number can be chosen only once it is connected. */
export const ownNumberUsable = (config: WhatsAppConfiguration | null): boolean =>
  config?.ownNumber?.status === 'CONNECTED';
