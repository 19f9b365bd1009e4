// Conformance peer: the runtime's own BinaryFormatter over types that match NrbfTestTypes.h.
//   Peer write <file>      writes the shared record
//   Peer read <file>       reads a record and checks every field; exit code 0 when equal
//   Peer bench <file> <n>  times n writes and n reads of the game-sized graph in <file>
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

namespace SkilletTest
{
    [Serializable]
    public class RecordBase
    {
        public int m_iBaseCount;
        private string m_sBaseNote;
        public string BaseNote { get { return m_sBaseNote; } set { m_sBaseNote = value; } }
    }

    [Serializable]
    public class ConformanceRecord : RecordBase
    {
        public enum EKind { None = 0, Small = 1, Large = 7 }

        [Serializable]
        public class Cell
        {
            public int m_iLevel;
            public bool m_bCovered;
            public Cell() { }
            public Cell(int level, bool covered) { m_iLevel = level; m_bCovered = covered; }
        }

        public int m_iCount;
        public long m_lTotal;
        public float m_fRate;
        public double m_dRatio;
        public bool m_bFlag;
        public byte m_byte;
        public sbyte m_sbyte;
        public short m_short;
        public ushort m_ushort;
        public uint m_uint;
        public ulong m_ulong;
        public char m_char;
        public string m_sName;
        public string m_sNothing;
        public EKind m_eKind;
        public Dictionary<EKind, float> m_kindRates = new Dictionary<EKind, float>();
        public Dictionary<int, uint> m_counts = new Dictionary<int, uint>();
        public List<int> m_levels = new List<int>();
        public List<Cell> m_cells = new List<Cell>();
        public HashSet<string> m_tags = new HashSet<string>();
        public int[] m_grid;
        public byte[] m_bytes;
        public object[] m_slots;
        public Cell[] m_board;
        public string[] m_names;
        public DateTime m_when;
        public TimeSpan m_duration;
        public Cell m_cell;
        public Cell m_noCell;

        public static ConformanceRecord Make()
        {
            var r = new ConformanceRecord();
            r.m_iBaseCount = 3;
            r.BaseNote = "base note";
            r.m_iCount = -42;
            r.m_lTotal = 9000000000123L;
            r.m_fRate = 1.5f;
            r.m_dRatio = -0.125;
            r.m_bFlag = true;
            r.m_byte = 200;
            r.m_sbyte = -100;
            r.m_short = -30000;
            r.m_ushort = 60000;
            r.m_uint = 4000000000u;
            r.m_ulong = 18000000000000000000ul;
            r.m_char = '\u00e9';
            r.m_sName = "Skillet \u00e9t\u00e9";
            r.m_eKind = EKind.Large;
            r.m_kindRates[EKind.Small] = 0.5f;
            r.m_kindRates[EKind.Large] = 2.25f;
            r.m_levels.AddRange(new[] { 4, 8, 15 });
            r.m_cells.Add(new Cell(4, true));
            r.m_cells.Add(null);
            r.m_cells.Add(new Cell(6, false));
            r.m_tags.Add("alpha");
            r.m_tags.Add("beta");
            r.m_grid = new[] { 1, -2, 3 };
            r.m_bytes = new byte[] { 0, 255, 16 };
            r.m_slots = new object[] { null, null, null, "x", null, "y" };
            r.m_board = new Cell[] { null, new Cell(9, true), null, null };
            r.m_names = new[] { "first", null, "third" };
            r.m_when = new DateTime(2024, 2, 29, 13, 45, 30, 250, DateTimeKind.Utc);
            r.m_duration = new TimeSpan(1, 2, 3, 4, 5);
            r.m_cell = new Cell(12, false);
            return r;
        }
    }

    // The game-sized graph of the benchmark: a 40-cell board and a 58-entry enum-to-float map.
    [Serializable]
    public class BenchRecord
    {
        public enum EGroup { G0, G1, G2, G3, G4, G5, G6, G7, G8, G9, G10, G11, G12, G13, G14, G15, G16, G17, G18, G19, G20, G21, G22, G23, G24, G25, G26, G27, G28, G29, G30, G31, G32, G33, G34, G35, G36, G37, G38, G39, G40, G41, G42, G43, G44, G45, G46, G47, G48, G49, G50, G51, G52, G53, G54, G55, G56, G57 }

        [Serializable]
        public class BenchCell
        {
            public int m_iLine;
            public int m_iRow;
            public int m_iLevel;
            public bool m_bCovered;
            public bool m_bMystery;
        }

        public BenchCell[] m_cells;
        public Dictionary<EGroup, float> m_gold = new Dictionary<EGroup, float>();
    }

    public static class Peer
    {
        static int failures;

        static void Check(bool ok, string what)
        {
            if (!ok)
            {
                Console.WriteLine("mismatch: " + what);
                failures++;
            }
        }

        static bool SameCell(ConformanceRecord.Cell a, ConformanceRecord.Cell b)
        {
            if (a == null || b == null) return a == null && b == null;
            return a.m_iLevel == b.m_iLevel && a.m_bCovered == b.m_bCovered;
        }

        static bool SameSeq<T>(IList<T> a, IList<T> b, Func<T, T, bool> same)
        {
            if (a == null || b == null) return a == null && b == null;
            if (a.Count != b.Count) return false;
            for (int i = 0; i < a.Count; i++) if (!same(a[i], b[i])) return false;
            return true;
        }

        static void Compare(ConformanceRecord e, ConformanceRecord a)
        {
            Check(a.m_iBaseCount == e.m_iBaseCount, "m_iBaseCount");
            Check(a.BaseNote == e.BaseNote, "m_sBaseNote");
            Check(a.m_iCount == e.m_iCount, "m_iCount");
            Check(a.m_lTotal == e.m_lTotal, "m_lTotal");
            Check(a.m_fRate == e.m_fRate, "m_fRate");
            Check(a.m_dRatio == e.m_dRatio, "m_dRatio");
            Check(a.m_bFlag == e.m_bFlag, "m_bFlag");
            Check(a.m_byte == e.m_byte, "m_byte");
            Check(a.m_sbyte == e.m_sbyte, "m_sbyte");
            Check(a.m_short == e.m_short, "m_short");
            Check(a.m_ushort == e.m_ushort, "m_ushort");
            Check(a.m_uint == e.m_uint, "m_uint");
            Check(a.m_ulong == e.m_ulong, "m_ulong");
            Check(a.m_char == e.m_char, "m_char");
            Check(a.m_sName == e.m_sName, "m_sName");
            Check(a.m_sNothing == null, "m_sNothing");
            Check(a.m_eKind == e.m_eKind, "m_eKind");
            Check(a.m_kindRates.Count == e.m_kindRates.Count, "m_kindRates count");
            foreach (var pair in e.m_kindRates)
            {
                float v;
                Check(a.m_kindRates.TryGetValue(pair.Key, out v) && v == pair.Value, "m_kindRates " + pair.Key);
            }
            Check(a.m_counts != null && a.m_counts.Count == 0, "m_counts");
            Check(SameSeq(a.m_levels, e.m_levels, (x, y) => x == y), "m_levels");
            Check(SameSeq(a.m_cells, e.m_cells, SameCell), "m_cells");
            Check(a.m_tags.SetEquals(e.m_tags), "m_tags");
            Check(SameSeq(a.m_grid, e.m_grid, (x, y) => x == y), "m_grid");
            Check(SameSeq(a.m_bytes, e.m_bytes, (x, y) => x == y), "m_bytes");
            Check(SameSeq(a.m_slots, e.m_slots, (x, y) => Equals(x, y)), "m_slots");
            Check(SameSeq(a.m_board, e.m_board, SameCell), "m_board");
            Check(SameSeq(a.m_names, e.m_names, (x, y) => x == y), "m_names");
            Check(a.m_when == e.m_when && a.m_when.Kind == e.m_when.Kind, "m_when");
            Check(a.m_duration == e.m_duration, "m_duration");
            Check(SameCell(a.m_cell, e.m_cell), "m_cell");
            Check(a.m_noCell == null, "m_noCell");
        }

        static int Bench(string path, int n)
        {
            var formatter = new BinaryFormatter();
            var graph = (BenchRecord)formatter.Deserialize(new MemoryStream(File.ReadAllBytes(path)));
            byte[] bytes = null;
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < n; i++)
            {
                var stream = new MemoryStream();
                formatter.Serialize(stream, graph);
                bytes = stream.ToArray();
            }
            double writeNs = watch.Elapsed.TotalMilliseconds * 1e6 / n;
            watch.Restart();
            for (int i = 0; i < n; i++)
            {
                formatter.Deserialize(new MemoryStream(bytes));
            }
            double readNs = watch.Elapsed.TotalMilliseconds * 1e6 / n;
            Console.WriteLine("write_ns " + writeNs.ToString(System.Globalization.CultureInfo.InvariantCulture));
            Console.WriteLine("read_ns " + readNs.ToString(System.Globalization.CultureInfo.InvariantCulture));
            return 0;
        }

        public static int Main(string[] args)
        {
            var formatter = new BinaryFormatter();
            if (args.Length == 2 && args[0] == "write")
            {
                using (var file = File.Create(args[1])) formatter.Serialize(file, ConformanceRecord.Make());
                return 0;
            }
            if (args.Length == 2 && args[0] == "read")
            {
                object graph;
                using (var file = File.OpenRead(args[1])) graph = formatter.Deserialize(file);
                var record = graph as ConformanceRecord;
                if (record == null)
                {
                    Console.WriteLine("mismatch: root is " + graph);
                    return 1;
                }
                Compare(ConformanceRecord.Make(), record);
                return failures == 0 ? 0 : 1;
            }
            if (args.Length == 3 && args[0] == "bench")
            {
                return Bench(args[1], int.Parse(args[2]));
            }
            Console.WriteLine("usage: Peer write|read <file> | bench <file> <n>");
            return 2;
        }
    }
}
