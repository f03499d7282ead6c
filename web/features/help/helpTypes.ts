/** One question of the help centre and its answer. */
export interface HelpEntry {
  id: number;
  /** The id of its topic. */
  category: string;
  q: string;
  a: string;
  steps?: string[];
}

export interface HelpTopic {
  id: string;
  label: string;
  icon: string;
}

export interface HelpLink {
  label: string;
  to: string;
  icon: string;
}
